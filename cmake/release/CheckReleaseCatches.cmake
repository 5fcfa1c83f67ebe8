# The release check must fail on a damaged archive: each case damages a copy of the release one
# way, repacks it under the same name and expects CheckRelease.cmake to fail with the message
# that names the damage.
#
#   cmake -DARCHIVE=<zip> -DEXPECTED=<list> -DWORK=<scratch folder> -P CheckReleaseCatches.cmake
cmake_minimum_required(VERSION 3.20)
get_filename_component(archive_name "${ARCHIVE}" NAME)
string(REGEX REPLACE "\\.zip$" "" name "${archive_name}")
set(cases
  "changed|x86/brivon.dll|SHA256SUMS: x86/brivon.dll has"
  "removed|x64/panehost.dll|missing: x64/panehost.dll"
  "added|x86/extra.txt|not expected: x86/extra.txt"
  "unlisted|x86/linkrelay.exe|SHA256SUMS: x86/linkrelay.exe not listed")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 how)
  list(GET fields 1 path)
  list(GET fields 2 expected_message)
  set(dir "${WORK}/${how}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/unpacked")
  file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${dir}/unpacked")
  set(file "${dir}/unpacked/${name}/${path}")
  if(how STREQUAL "changed")
    file(APPEND "${file}" "x")
  elseif(how STREQUAL "removed")
    file(REMOVE "${file}")
  elseif(how STREQUAL "added")
    file(WRITE "${file}" "not part of the release\n")
  elseif(how STREQUAL "unlisted")
    file(STRINGS "${dir}/unpacked/${name}/SHA256SUMS" sums)
    list(FILTER sums EXCLUDE REGEX "  ${path}$")
    list(JOIN sums "\n" text)
    file(WRITE "${dir}/unpacked/${name}/SHA256SUMS" "${text}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${dir}/${archive_name}" --format=zip "${name}"
    WORKING_DIRECTORY "${dir}/unpacked" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "repacking ${dir}/${archive_name} failed: ${status}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${dir}/${archive_name} -DEXPECTED=${EXPECTED} -DWORK=${dir}/check
            -P ${CMAKE_CURRENT_LIST_DIR}/CheckRelease.cmake
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(status EQUAL 0)
    list(APPEND failures "${how} ${path}: the check passed")
  elseif(NOT out MATCHES "${expected_message}")
    list(APPEND failures "${how} ${path}: the check failed without '${expected_message}':\n${out}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "every damaged copy of ${archive_name} was refused")
