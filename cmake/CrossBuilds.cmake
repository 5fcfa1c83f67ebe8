# Host side of the Windows builds: configures and builds this same source tree twice more
# with MinGW-w64 (win32: the PE32 deliverables and their Wine tests, win64: panehost and its
# Wine tests) and folds the tests those builds declare (cmake/CrossTests.cmake) into this
# build's ctest run.
include(ExternalProject)
include(WineRunner)

# One Wine prefix and server for the tests of both cross builds, declared here so that the two
# trees neither make two prefixes nor race for one.
brivon_make_wine_runner(${CMAKE_BINARY_DIR})

set(BRIVON_CROSS_DIRS "")
foreach(arch i686 x86_64)
  if(arch STREQUAL "i686")
    set(name win32)
    # The 32-bit build compiles the bridge, which needs the JDK's jni.h.
    set(extra_args -DBRIVON_JDK_INCLUDE_DIR=${JAVA_INCLUDE_PATH}
                   -DBRIVON_CEF_ROOT=${BRIVON_CEF_WINDOWS_ROOT})
  else()
    set(name win64)
    # Its tests send from the shipping 32-bit relay to a 64-bit window.
    set(extra_args -DBRIVON_WIN32_BINARY_DIR=${CMAKE_BINARY_DIR}/win32)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/${name})
  ExternalProject_Add(${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw-${arch}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DBRIVON_WINE_RUNNER=${BRIVON_WINE_RUNNER}
      ${extra_args}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  list(APPEND BRIVON_CROSS_DIRS ${dir})
endforeach()

# The cross builds write their test lists only when they are configured, which happens at
# build time; include them when they exist so that a plain configure still gives a valid ctest.
set(include_file ${CMAKE_BINARY_DIR}/cross-tests-include.cmake)
file(WRITE ${include_file} "${BRIVON_WINE_FIXTURE_TESTS}")
foreach(dir ${BRIVON_CROSS_DIRS})
  file(APPEND ${include_file} "if(EXISTS \"${dir}/cross-tests.cmake\")\n  include(\"${dir}/cross-tests.cmake\")\nendif()\n")
endforeach()
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
