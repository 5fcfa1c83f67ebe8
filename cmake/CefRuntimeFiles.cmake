# The engine's own files a client ships beside brivon.dll and brivon-sub.exe, by folder of a CEF
# binary distribution. The release takes them from the distribution the 32-bit build linked.
set(BRIVON_CEF_RUNTIME_RELEASE_FILES
  libcef.dll chrome_elf.dll d3dcompiler_47.dll libEGL.dll libGLESv2.dll
  natives_blob.bin snapshot_blob.bin v8_context_snapshot.bin)
set(BRIVON_CEF_RUNTIME_RELEASE_DIRS swiftshader)
set(BRIVON_CEF_RUNTIME_RESOURCE_FILES
  icudtl.dat cef.pak cef_100_percent.pak cef_200_percent.pak cef_extensions.pak
  devtools_resources.pak)
set(BRIVON_CEF_RUNTIME_RESOURCE_DIRS locales)

# The paths of those files as they lie beside the programs, in <out>: the distribution <root>'s
# files, and the files under its folders, relative to the folder they are copied into.
function(brivon_cef_runtime_paths root out)
  set(paths ${BRIVON_CEF_RUNTIME_RELEASE_FILES} ${BRIVON_CEF_RUNTIME_RESOURCE_FILES})
  foreach(dir ${BRIVON_CEF_RUNTIME_RELEASE_DIRS})
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root}/Release ${root}/Release/${dir}/*)
    list(APPEND paths ${files})
  endforeach()
  foreach(dir ${BRIVON_CEF_RUNTIME_RESOURCE_DIRS})
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root}/Resources ${root}/Resources/${dir}/*)
    list(APPEND paths ${files})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
