# Fails unless the 32-bit build's part of the release, installed on its own, is exactly its four
# programs and libraries with the engine's runtime files of the distribution it linked.
#
#   cmake -DBUILD=<32-bit build tree> -DROOT=<windows32 distribution> -DWORK=<scratch folder>
#         -P CheckReleaseFiles.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../CefRuntimeFiles.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FolderContents.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --component release --prefix "${WORK}"
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing the release files of ${BUILD} failed: ${status}")
endif()
brivon_cef_runtime_paths("${ROOT}" expected)
list(APPEND expected brivon.dll brivon-legacy.dll brivon-sub.exe linkrelay.exe)
list(TRANSFORM expected PREPEND "x86/")
release_folder_differences("${WORK}" "${expected}" actual differences)
if(differences)
  string(REPLACE ";" "\n  " text "${differences}")
  message(FATAL_ERROR "release files of ${BUILD}:\n  ${text}")
endif()
list(LENGTH actual count)
message(STATUS "${count} release files, the engine's from ${ROOT}")
