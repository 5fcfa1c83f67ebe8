#pragma once
// The parts of the notification-area icon that the window object's own code drives.

#include <windows.h>

struct HostWindow;

namespace panehost {

// WM_TIMER with the flash timer's identifier, on the window's thread.
void flashTick(HostWindow& window);

// Takes the icon out of the notification area and drops its record; nothing without one.
void removeNotifyIcon(HostWindow& window);

// The message that a starting taskbar sends every top-level window: the icons it showed before
// are gone, and one added while it was missing never arrived.
UINT taskbarCreatedMessage();

// On the taskbar's message: adds the window's icon, shown and whole, again; nothing without one.
void addNotifyIconAgain(HostWindow& window);

}  // namespace panehost
