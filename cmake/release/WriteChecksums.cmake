# Install-time script: writes SHA256SUMS in ${BRIVON_RELEASE_ROOT}, one "<sha-256>  <path>" line
# per file of the release (sha256sum's format, paths relative to the release's folder, sorted).
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${BRIVON_RELEASE_ROOT}" "${BRIVON_RELEASE_ROOT}/*")
list(REMOVE_ITEM files SHA256SUMS)
list(SORT files)
set(text "")
foreach(file IN LISTS files)
  file(SHA256 "${BRIVON_RELEASE_ROOT}/${file}" hash)
  string(APPEND text "${hash}  ${file}\n")
endforeach()
file(WRITE "${BRIVON_RELEASE_ROOT}/SHA256SUMS" "${text}")
message(STATUS "Checksums: ${BRIVON_RELEASE_ROOT}/SHA256SUMS")
