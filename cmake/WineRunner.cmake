# The Wine that runs the Windows test programs: one prefix and one Wine server for a whole ctest
# run, whichever cross build a test program comes from (Wine starts PE32 and PE32+ programs alike,
# from either loader, once both halves are installed).
#
#   brivon_make_wine_runner(<directory>)
#
# writes <directory>/wine-run.sh, which runs a Windows program under Wine with the prefix
# <directory>/wine-prefix, sets BRIVON_WINE_RUNNER to it and BRIVON_WINE_FIXTURE_TESTS to the ctest
# script of the fixture "wine": wine-prefix-start makes or checks the prefix and keeps the server
# alive for the run, wine-prefix-stop ends it. Exactly one build of a ctest run declares the
# fixture: the host build when it drives the cross builds, a cross build configured on its own.

find_program(BRIVON_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(BRIVON_WINE64 NAMES wine64)
find_program(BRIVON_WINE32 NAMES wine PATHS /usr/lib/wine /usr/lib32/wine NO_DEFAULT_PATH)
find_program(BRIVON_WINESERVER NAMES wineserver PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(BRIVON_WINESERVER NAMES wineserver)
if(NOT BRIVON_WINE64 OR NOT BRIVON_WINESERVER)
  message(FATAL_ERROR "64-bit Wine not found: install the packages of tools/debian-packages.txt")
endif()
# Debian's 32-bit loader lives beside the 64-bit one; the shipping programs are 32-bit.
if(NOT BRIVON_WINE32 OR BRIVON_WINE32 STREQUAL BRIVON_WINE64)
  message(FATAL_ERROR "32-bit Wine (wine32:i386) not found: install the packages of tools/debian-packages.txt")
endif()

function(brivon_make_wine_runner directory)
  set(BRIVON_WINE_PREFIX ${directory}/wine-prefix)
  set(runner ${directory}/wine-run.sh)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine-run.sh.in ${runner}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  string(CONCAT fixture_tests
    "add_test([==[wine-prefix-start]==] [==[${runner}]==] --start)\n"
    "set_tests_properties([==[wine-prefix-start]==] PROPERTIES FIXTURES_SETUP wine RESOURCE_LOCK wine-display TIMEOUT 240)\n"
    "add_test([==[wine-prefix-stop]==] [==[${runner}]==] --stop)\n"
    "set_tests_properties([==[wine-prefix-stop]==] PROPERTIES FIXTURES_CLEANUP wine RESOURCE_LOCK wine-display TIMEOUT 60)\n")
  set(BRIVON_WINE_RUNNER ${runner} PARENT_SCOPE)
  set(BRIVON_WINE_FIXTURE_TESTS "${fixture_tests}" PARENT_SCOPE)
endfunction()
