#ifndef CEFSIM_DRIVER_CEFSIM_NATIVE_WINDOWS_H_
#define CEFSIM_DRIVER_CEFSIM_NATIVE_WINDOWS_H_

// The stand-in's native windows on a host without any: handle values the engine knows
// as windows, with a position, size and parent. A child-window browser's own window is
// one of them; tests make others to stand for a client's windows. Any thread.

#include <cstdint>
#include <vector>

#include "include/cef_base.h"

namespace cefsim {
namespace driver {

// A new top-level window, at 0, 0 and empty.
uintptr_t MakeNativeWindow();
// True when the value names a window the stand-in made (and has not destroyed).
bool IsNativeWindow(uintptr_t handle);
// The window's rectangle relative to its parent; empty for an unknown handle.
CefRect NativeWindowRect(uintptr_t handle);
// 0 for a top-level window or an unknown handle.
uintptr_t NativeWindowParent(uintptr_t handle);

// Destroys the window and every window below it, as the system's DestroyWindow does; a
// browser whose own window goes gets OnBeforeClose during the call. On the UI thread only;
// false for an unknown handle.
bool DestroyNativeWindow(uintptr_t handle);
// The close notifications (WM_CLOSE) the engine sent to windows it does not own, in order:
// the top-level window that holds a child-window browser whose close went on.
std::vector<uintptr_t> CloseNotifications();

}  // namespace driver
}  // namespace cefsim

#endif  // CEFSIM_DRIVER_CEFSIM_NATIVE_WINDOWS_H_
