#include "platform/platform.h"

#include <windows.h>

namespace brivon::platform {

CefMainArgs MainArgs() { return CefMainArgs(GetModuleHandleW(nullptr)); }

bool IsWindow(uintptr_t handle) { return ::IsWindow(reinterpret_cast<HWND>(handle)) != FALSE; }

void DestroyWindow(uintptr_t handle) { ::DestroyWindow(reinterpret_cast<HWND>(handle)); }

}  // namespace brivon::platform
