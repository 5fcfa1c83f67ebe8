#include "library_search.h"

#include <windows.h>

namespace linkrelay {

bool restrictLibrarySearch() {
  // Looked up at run time: a Windows 7 without its update KB2533623 lacks the function, and a
  // static import would keep the relay from starting at all. There the working directory still
  // goes; the relay's own folder stays in the search.
  using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = kernel == nullptr ? nullptr
                                            : reinterpret_cast<SetDefaultDirectories>(reinterpret_cast<void*>(
                                                  GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr && !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return false;
  }
  // The standard search order still serves loads that ask for it by flag, and every load where
  // the limit is missing: without the working directory.
  return SetDllDirectoryW(L"") != FALSE;
}

}  // namespace linkrelay
