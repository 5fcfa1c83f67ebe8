#pragma once
// Questions the tests ask the system about what panehost left behind: a registered window
// class, an icon in the notification area.

#include <windows.h>

#include <shellapi.h>

namespace panehost_test {

// Whether a class of that name is registered for this process's module.
inline bool classExists(const wchar_t* name) {
  WNDCLASSW info;
  return GetClassInfoW(GetModuleHandleW(nullptr), name, &info) != FALSE;
}

// Whether the system's notification area holds an icon for (hwnd, id): modifying nothing
// succeeds only for an icon that is there.
inline bool shellHasIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = hwnd;
  probe.uID = id;
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

}  // namespace panehost_test
