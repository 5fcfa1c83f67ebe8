# The Win32 test bed of either cross build: Wine, a cross-built GoogleTest, and a one-liner for a
# GoogleTest program that runs under Wine as one ctest test.
#
#   brivon_wine_gtest(<target> SOURCES <src>... [LIBRARIES <lib>...] [WORKING_DIRECTORY <dir>]
#                     [ARGS <arg>...] [ENVIRONMENT <NAME=value>...])
#
# builds the program <target> (i686 or x86_64, as the build) from the sources with GoogleTest's
# main, links the libraries, and declares the ctest test <target> that runs the whole program once
# under Wine (every test case in one Wine process), with the arguments and environment given.
# The program is written to the current binary directory, so a DLL target of the same directory
# is found beside it at run time. Test programs compile for Windows 10 with the wide-character
# API (UNICODE, NOMINMAX).
#
# Also defined here:
#   BRIVON_WINE_RUNNER   the script that runs a Windows program under the test bed's Wine
#                        (used by brivon_cross_test(... WINE ...)): the host build's, or one of
#                        this build's own with the fixture "wine" (cmake/WineRunner.cmake);
#   brivon_gtest         GoogleTest as a static library (brivon_gtest_main adds main()).

# The host build that drives this one passes its runner: one prefix and one server serve both
# cross builds' tests, under the fixture the host declares.
set(BRIVON_WINE_RUNNER "" CACHE FILEPATH "The Wine runner of the build that drives this one; empty makes one here")
if(NOT BRIVON_WINE_RUNNER)
  include(WineRunner)
  brivon_make_wine_runner(${CMAKE_BINARY_DIR})
  set_property(GLOBAL APPEND_STRING PROPERTY BRIVON_CROSS_TESTS "${BRIVON_WINE_FIXTURE_TESTS}")
endif()

set(BRIVON_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest sources to cross-build for the Wine tests")
if(NOT EXISTS ${BRIVON_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found in ${BRIVON_GTEST_SOURCE_DIR}: install googletest")
endif()
add_library(brivon_gtest STATIC ${BRIVON_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(brivon_gtest SYSTEM PUBLIC ${BRIVON_GTEST_SOURCE_DIR}/include)
target_include_directories(brivon_gtest PRIVATE ${BRIVON_GTEST_SOURCE_DIR})
add_library(brivon_gtest_main STATIC ${BRIVON_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(brivon_gtest_main PUBLIC brivon_gtest)

function(brivon_wine_gtest target)
  cmake_parse_arguments(G "" "WORKING_DIRECTORY" "SOURCES;LIBRARIES;ARGS;ENVIRONMENT" ${ARGN})
  if(NOT G_SOURCES)
    message(FATAL_ERROR "brivon_wine_gtest(${target}) needs SOURCES")
  endif()
  add_executable(${target} ${G_SOURCES})
  target_link_libraries(${target} PRIVATE brivon_gtest_main ${G_LIBRARIES})
  target_compile_definitions(${target} PRIVATE UNICODE _UNICODE NOMINMAX WINVER=0x0A00 _WIN32_WINNT=0x0A00)
  brivon_warnings(${target})
  brivon_cross_test(NAME ${target} WINE COMMAND $<TARGET_FILE:${target}> ${G_ARGS})
  if(G_ENVIRONMENT)
    set_property(GLOBAL APPEND_STRING PROPERTY BRIVON_CROSS_TESTS
      "set_tests_properties([==[${target}]==] PROPERTIES ENVIRONMENT [==[${G_ENVIRONMENT}]==])\n")
  endif()
  if(G_WORKING_DIRECTORY)
    set_property(GLOBAL APPEND_STRING PROPERTY BRIVON_CROSS_TESTS
      "set_tests_properties([==[${target}]==] PROPERTIES WORKING_DIRECTORY [==[${G_WORKING_DIRECTORY}]==])\n")
  endif()
endfunction()
