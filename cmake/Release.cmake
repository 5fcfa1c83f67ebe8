# The release: one folder a Windows team copies into its installer, and a ZIP of it.
#
#   cmake --install <build> --prefix <folder>     lays the release out in <folder>
#   cpack --config <build>/CPackConfig.cmake      makes <build>/release/<name>.zip (target release)
#
# Layout: x86/ the 32-bit programs and libraries (with the engine's runtime files when the
# 32-bit build linked a real distribution), x64/ panehost.dll, java/ the contract classes and
# their sources, include/ panehost.h, README.txt, and SHA256SUMS, a sha256sum list of every other
# file. Built against the stand-in, the name says so and the engine's files are absent.
# Included by the host build when it makes the Windows cross builds (BRIVON_CROSS_DIRS).

if(BRIVON_CEF_WINDOWS_ROOT STREQUAL "")
  set(BRIVON_RELEASE_FLAVOR "-standin")
  set(release_engine_text
    "This release was built against cef-sim, the project's stand-in engine, for inspection and\n"
    "tests only: brivon.dll, brivon-legacy.dll and brivon-sub.exe import libcefsim.dll, which it\n"
    "does not hold, and no engine files are included. Ship a release built against a CEF 76\n"
    "(branch 3809) windows32 distribution (-DBRIVON_CEF_WINDOWS_ROOT).\n")
else()
  set(BRIVON_RELEASE_FLAVOR "")
  set(release_engine_text
    "Built against the CEF 76 distribution ${BRIVON_CEF_WINDOWS_ROOT}.\n"
    "Its runtime files are in x86/ beside brivon.dll and brivon-sub.exe; keep them together\n"
    "and ship no libcef.dll of another build (the wrapper checks the engine's API hash).\n")
endif()
string(CONCAT release_engine_text ${release_engine_text})
set(BRIVON_RELEASE_NAME "brivon-${PROJECT_VERSION}-windows${BRIVON_RELEASE_FLAVOR}")

# The contract classes' sources, beside their jar.
find_package(Java 11 REQUIRED COMPONENTS Development)
set(sources_jar ${CMAKE_BINARY_DIR}/brivon-java-sources.jar)
file(GLOB_RECURSE java_contract_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/java/src/com/velmor/brivon/jni/*.java)
add_custom_command(OUTPUT ${sources_jar}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${sources_jar}
  COMMAND ${Java_JAR_EXECUTABLE} cf ${sources_jar} -C ${CMAKE_SOURCE_DIR}/java/src com
  DEPENDS ${java_contract_sources}
  COMMENT "Packing the contract classes' sources")
add_custom_target(brivon-java-sources ALL DEPENDS ${sources_jar})

# The cross builds install their own parts (cmake/ReleaseFiles.cmake) into the same prefix.
foreach(dir ${BRIVON_CROSS_DIRS})
  install(CODE "
    execute_process(COMMAND \"${CMAKE_COMMAND}\" --install \"${dir}\" --component release
                            --prefix \"\${CMAKE_INSTALL_PREFIX}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"installing the release files of ${dir} failed: \${status}\")
    endif()")
endforeach()
get_target_property(contract_jar brivon-java JAR_FILE)
install(FILES ${contract_jar} ${sources_jar} DESTINATION java)
install(FILES ${CMAKE_SOURCE_DIR}/window/panehost.h DESTINATION include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/release/README.txt.in ${CMAKE_BINARY_DIR}/release-README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/release-README.txt DESTINATION . RENAME README.txt)
# Last: the checksums of everything installed before.
install(CODE "
  set(BRIVON_RELEASE_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/release/WriteChecksums.cmake\")")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME brivon)
set(CPACK_PACKAGE_VENDOR Velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${BRIVON_RELEASE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
set(BRIVON_RELEASE_ARCHIVE ${CMAKE_BINARY_DIR}/release/${BRIVON_RELEASE_NAME}.zip)
add_custom_target(release
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making ${BRIVON_RELEASE_ARCHIVE}")

# What the archive must hold, exactly: path, and for the programs and libraries their PE kind,
# subsystem (GUI, or DLL for a library) and expected export table.
set(expected
  "README.txt" "SHA256SUMS" "include/panehost.h"
  "java/brivon-java.jar" "java/brivon-java-sources.jar"
  "x86/brivon.dll|PE32|DLL|${BRIVON_DECORATED_EXPORTS_FILE}"
  "x86/brivon-legacy.dll|PE32|DLL|${BRIVON_DECORATED_EXPORTS_FILE}"
  "x86/brivon-sub.exe|PE32|GUI|"
  "x86/linkrelay.exe|PE32|GUI|"
  "x64/panehost.dll|PE32+|DLL|${CMAKE_SOURCE_DIR}/window/panehost.exports")
if(NOT BRIVON_CEF_WINDOWS_ROOT STREQUAL "")
  include(CefRuntimeFiles)
  brivon_cef_runtime_paths(${BRIVON_CEF_WINDOWS_ROOT} engine)
  list(TRANSFORM engine PREPEND "x86/")
  list(APPEND expected ${engine})
endif()
list(JOIN expected "\n" expected_text)
file(WRITE ${CMAKE_BINARY_DIR}/release-expected.txt "${expected_text}\n")

add_test(NAME release.package
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(release.package PROPERTIES FIXTURES_SETUP release RESOURCE_LOCK release)
add_test(NAME release.contents
  COMMAND ${CMAKE_COMMAND} -DARCHIVE=${BRIVON_RELEASE_ARCHIVE}
          -DEXPECTED=${CMAKE_BINARY_DIR}/release-expected.txt
          -DWORK=${CMAKE_BINARY_DIR}/release/check
          -P ${CMAKE_CURRENT_LIST_DIR}/release/CheckRelease.cmake)
set_tests_properties(release.contents PROPERTIES FIXTURES_REQUIRED release RESOURCE_LOCK release)
add_test(NAME release.check-refuses-damage
  COMMAND ${CMAKE_COMMAND} -DARCHIVE=${BRIVON_RELEASE_ARCHIVE}
          -DEXPECTED=${CMAKE_BINARY_DIR}/release-expected.txt
          -DWORK=${CMAKE_BINARY_DIR}/release/damaged
          -P ${CMAKE_CURRENT_LIST_DIR}/release/CheckReleaseCatches.cmake)
set_tests_properties(release.check-refuses-damage PROPERTIES FIXTURES_REQUIRED release RESOURCE_LOCK release)
