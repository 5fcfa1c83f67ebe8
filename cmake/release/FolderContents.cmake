# For the release checks: how the files under a folder differ from the expected ones.
#
#   release_folder_differences(<folder> <expected paths> <out: paths> <out: differences>)
#
# sets <out: paths> to the files under <folder> (relative paths, folders not listed) and
# <out: differences> to one "missing: <path>" or "not expected: <path>" entry per difference.
include(${CMAKE_CURRENT_LIST_DIR}/../ListDifferences.cmake)

function(release_folder_differences folder expected paths_out differences_out)
  file(GLOB_RECURSE actual LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  list_differences("${expected}" "${actual}" missing extra)
  set(differences "")
  foreach(path IN LISTS missing)
    list(APPEND differences "missing: ${path}")
  endforeach()
  foreach(path IN LISTS extra)
    list(APPEND differences "not expected: ${path}")
  endforeach()
  set(${paths_out} "${actual}" PARENT_SCOPE)
  set(${differences_out} "${differences}" PARENT_SCOPE)
endfunction()
