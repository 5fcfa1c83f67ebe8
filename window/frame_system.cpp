#include "frame_system.h"

#include <dwmapi.h>

#include <atomic>

namespace panehost {
namespace {

bool systemDropShadowFrameWanted() {
  BOOL dropShadow = FALSE;
  if (!SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &dropShadow, 0) || !dropShadow) return false;
  BOOL composition = FALSE;
  return SUCCEEDED(DwmIsCompositionEnabled(&composition)) && composition;
}

void systemExtendFrameIntoClientArea(HWND hwnd, const MARGINS& margins) {
  DwmExtendFrameIntoClientArea(hwnd, &margins);
}

bool systemMonitorWorkArea(const RECT& rect, RECT& workArea) {
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
  workArea = info.rcWork;
  return true;
}

const FrameSystem kSystem{systemDropShadowFrameWanted, systemExtendFrameIntoClientArea, systemMonitorWorkArea};
std::atomic<const FrameSystem*> current{&kSystem};

}  // namespace

const FrameSystem& frameSystem() { return *current.load(); }

void setFrameSystemForTesting(const FrameSystem* system) { current.store(system ? system : &kSystem); }

}  // namespace panehost
