# What a cross build contributes to the release, as install rules of the component "release":
# the 32-bit build its four programs and libraries (and, built against a real distribution, the
# engine's runtime files beside them), the 64-bit build panehost. The host build gathers both
# (cmake/Release.cmake).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  install(FILES $<TARGET_FILE:brivon> $<TARGET_FILE:brivon-legacy> $<TARGET_FILE:brivon-sub>
                $<TARGET_FILE:linkrelay>
          DESTINATION x86 COMPONENT release)
  if(NOT BRIVON_CEF_ROOT STREQUAL "")
    include(CefRuntimeFiles)
    list(TRANSFORM BRIVON_CEF_RUNTIME_RELEASE_FILES PREPEND ${BRIVON_CEF_ROOT}/Release/)
    list(TRANSFORM BRIVON_CEF_RUNTIME_RELEASE_DIRS PREPEND ${BRIVON_CEF_ROOT}/Release/)
    list(TRANSFORM BRIVON_CEF_RUNTIME_RESOURCE_FILES PREPEND ${BRIVON_CEF_ROOT}/Resources/)
    list(TRANSFORM BRIVON_CEF_RUNTIME_RESOURCE_DIRS PREPEND ${BRIVON_CEF_ROOT}/Resources/)
    install(FILES ${BRIVON_CEF_RUNTIME_RELEASE_FILES} ${BRIVON_CEF_RUNTIME_RESOURCE_FILES}
            DESTINATION x86 COMPONENT release)
    install(DIRECTORY ${BRIVON_CEF_RUNTIME_RELEASE_DIRS} ${BRIVON_CEF_RUNTIME_RESOURCE_DIRS}
            DESTINATION x86 COMPONENT release)
    brivon_cross_test(NAME brivon-release-files
      COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DROOT=${BRIVON_CEF_ROOT}
              -DWORK=${CMAKE_BINARY_DIR}/release-files
              -P ${CMAKE_CURRENT_LIST_DIR}/release/CheckReleaseFiles.cmake)
  endif()
else()
  install(FILES $<TARGET_FILE:panehost> DESTINATION x64 COMPONENT release)
endif()
