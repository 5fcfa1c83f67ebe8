#pragma once
// What the custom frame asks of the desktop: whether the drop-shadow frame is wanted, how far
// the frame extends into the client area, and where a monitor's work area lies. They sit behind
// a table of functions so that tests can run both frame modes, and several monitors, on a
// system that only offers one.

#include <windows.h>
#include <uxtheme.h>

namespace panehost {

struct FrameSystem {
  // True when desktop composition and the system's drop-shadow setting are both on.
  bool (*dropShadowFrameWanted)();
  void (*extendFrameIntoClientArea)(HWND hwnd, const MARGINS& margins);
  // The work area of the monitor that `rect` (screen coordinates) lies on most; false when it
  // lies on none.
  bool (*monitorWorkArea)(const RECT& rect, RECT& workArea);
};

const FrameSystem& frameSystem();

// Tests only: replaces the desktop's answers; null puts the real ones back.
void setFrameSystemForTesting(const FrameSystem* system);

}  // namespace panehost
