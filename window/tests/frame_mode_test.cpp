// Both frame modes, whatever the system offers: the desktop's answers come from the test.

#include "frame_system.h"
#include "panehost.h"
#include "test_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace panehost_test;

namespace {

constexpr LONG kPlainFrameStyle = static_cast<LONG>(0x820F0000u);
constexpr LONG kDropShadowFrameStyle = static_cast<LONG>(0x82CF0000u);

struct Extension {
  HWND hwnd;
  MARGINS margins;
};

std::atomic<bool> dropShadowWanted{false};
std::mutex extensionsMutex;
std::vector<Extension> extensions;

bool wanted() { return dropShadowWanted; }
void recordExtension(HWND hwnd, const MARGINS& margins) {
  std::lock_guard<std::mutex> lock(extensionsMutex);
  extensions.push_back({hwnd, margins});
}
// Two monitors side by side: the test display at the left and a larger one beyond its right
// edge, each with a taskbar along its bottom. A rectangle belongs to the monitor of its centre.
struct Monitor {
  RECT area;
  RECT work;
};
const Monitor kMonitors[] = {
    {{0, 0, 1280, 1024}, {0, 0, 1280, 984}},
    {{1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}},
};
std::vector<RECT> workAreaAskedFor;
bool twoMonitorsWorkArea(const RECT& rect, RECT& workArea) {
  workAreaAskedFor.push_back(rect);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  for (const Monitor& monitor : kMonitors) {
    if (PtInRect(&monitor.area, centre)) {
      workArea = monitor.work;
      return true;
    }
  }
  return false;
}
const panehost::FrameSystem kTestSystem{wanted, recordExtension, twoMonitorsWorkArea};

int CALLBACK noCaption(int, int, int, int, int, int) { return 0; }

bool margins(const Extension& e, int all) {
  return e.margins.cxLeftWidth == all && e.margins.cxRightWidth == all && e.margins.cyTopHeight == all &&
         e.margins.cyBottomHeight == all;
}

class FrameMode : public ::testing::Test {
 protected:
  void SetUp() override {
    panehost::setFrameSystemForTesting(&kTestSystem);
    extensions.clear();
    workAreaAskedFor.clear();
  }
  void TearDown() override { panehost::setFrameSystemForTesting(nullptr); }

  static LRESULT forwardedAnswer(HWND h, UINT m, WPARAM w, LPARAM l) {
    return m == WM_NCPAINT || m == WM_NCACTIVATE ? 4242 : DefWindowProcW(h, m, w, l);
  }
};

bool received(const TestWindow& window, UINT message) {
  for (const auto& m : window.received())
    if (m.message == message) return true;
  return false;
}

}  // namespace

TEST_F(FrameMode, DropShadowAttachUsesTheCaptionedStyleAndExtendsTheFrame) {
  dropShadowWanted = true;
  TestWindow window(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 400, 300}, forwardedAnswer);
  ASSERT_EQ(1, attach(window.hwnd(), noCaption, 5, 1));
  EXPECT_EQ(kDropShadowFrameStyle, GetWindowLongW(window.hwnd(), GWL_STYLE) & ~WS_CLIPSIBLINGS);
  EXPECT_FALSE(IsWindowVisible(window.hwnd()));
  ASSERT_EQ(1u, extensions.size());
  EXPECT_EQ(window.hwnd(), extensions[0].hwnd);
  EXPECT_TRUE(margins(extensions[0], 1));

  EXPECT_EQ(4242, SendMessageW(window.hwnd(), WM_NCPAINT, 1, 0)) << "the extended frame paints itself";
  EXPECT_EQ(4242, SendMessageW(window.hwnd(), WM_NCACTIVATE, 1, 0));
  EXPECT_TRUE(received(window, WM_NCPAINT));

  extensions.clear();
  detach(window.hwnd());
  ASSERT_EQ(1u, extensions.size()) << "detach takes the extension back";
  EXPECT_TRUE(margins(extensions[0], 0));
}

TEST_F(FrameMode, PlainAttachNeverExtends) {
  dropShadowWanted = false;
  TestWindow window;
  ASSERT_EQ(1, attach(window.hwnd(), noCaption, 5, 1));
  EXPECT_EQ(kPlainFrameStyle, GetWindowLongW(window.hwnd(), GWL_STYLE) & ~WS_CLIPSIBLINGS);
  detach(window.hwnd());
  EXPECT_TRUE(extensions.empty());
}

TEST_F(FrameMode, SettingChangeSwitchesModesAndShowsTheWindow) {
  struct Case {
    const char* what;
    bool before, after;
    LONG style;
    int extensionMargins;  // -1: no extension call
    bool shown;
  };
  const Case cases[] = {
      {"plain to drop shadow", false, true, kDropShadowFrameStyle, 1, true},
      {"drop shadow to plain", true, false, kPlainFrameStyle, 0, true},
      {"stays plain", false, false, kPlainFrameStyle, -1, false},
      {"stays drop shadow", true, true, kDropShadowFrameStyle, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dropShadowWanted = c.before;
    TestWindow window;
    ASSERT_EQ(1, attach(window.hwnd(), noCaption, 5, 1));
    extensions.clear();
    window.clearReceived();
    dropShadowWanted = c.after;
    SendMessageW(window.hwnd(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(c.style, GetWindowLongW(window.hwnd(), GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(c.shown, IsWindowVisible(window.hwnd() ) != FALSE);
    EXPECT_TRUE(received(window, WM_SETTINGCHANGE)) << "forwarded in every case";
    if (c.extensionMargins < 0) {
      EXPECT_TRUE(extensions.empty());
    } else {
      ASSERT_EQ(1u, extensions.size());
      EXPECT_TRUE(margins(extensions[0], c.extensionMargins));
    }
    // The switched mode is what detach undoes.
    extensions.clear();
    detach(window.hwnd());
    EXPECT_EQ(c.after ? 1u : 0u, extensions.size());
  }
}

TEST_F(FrameMode, AMaximizedWindowTakesTheWorkAreaOfTheMonitorItIsMovedTo) {
  TestWindow window;
  ASSERT_EQ(1, attach(window.hwnd(), noCaption, 5, 1));
  RECT untouched{10, 20, 30, 40};
  EXPECT_EQ(1, SendMessageW(window.hwnd(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&untouched)));
  EXPECT_TRUE(workAreaAskedFor.empty()) << "a window that is not maximized asks for no work area";
  EXPECT_EQ(40, untouched.bottom);

  ShowWindow(window.hwnd(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(window.hwnd()));
  struct Case {
    const char* what;
    RECT proposed;
    const RECT* expected;  // null: the rectangle stays as proposed
  };
  const Case cases[] = {
      {"maximized on the window's own monitor", {-5, -5, 1285, 1029}, &kMonitors[0].work},
      {"moved to the monitor at the right", {1275, -5, 3205, 1085}, &kMonitors[1].work},
      {"moved where no monitor is", {5000, 5000, 6000, 6000}, nullptr},
  };
  for (const Case& c : cases) {
    for (WPARAM calcValidRects : {WPARAM{FALSE}, WPARAM{TRUE}}) {
      SCOPED_TRACE(std::string(c.what) + (calcValidRects ? ", NCCALCSIZE_PARAMS" : ", plain rectangle"));
      workAreaAskedFor.clear();
      NCCALCSIZE_PARAMS params{};
      WINDOWPOS position{};
      params.rgrc[0] = c.proposed;
      params.lppos = &position;
      EXPECT_EQ(1, SendMessageW(window.hwnd(), WM_NCCALCSIZE, calcValidRects, reinterpret_cast<LPARAM>(&params)));
      ASSERT_EQ(1u, workAreaAskedFor.size());
      EXPECT_TRUE(EqualRect(&c.proposed, &workAreaAskedFor[0])) << "asked for the proposed rectangle";
      const RECT& expected = c.expected ? *c.expected : c.proposed;
      EXPECT_TRUE(EqualRect(&expected, &params.rgrc[0]));
    }
  }

  // What the system does for Win+Shift+Right: the maximized window gets a rectangle on the other
  // monitor, and its client area becomes that monitor's work area.
  const RECT& next = kMonitors[1].area;
  SetWindowPos(window.hwnd(), nullptr, next.left - 5, next.top - 5, next.right - next.left + 10,
               next.bottom - next.top + 10, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(IsZoomed(window.hwnd()));
  RECT client;
  GetClientRect(window.hwnd(), &client);
  POINT origin{0, 0};
  ClientToScreen(window.hwnd(), &origin);
  const RECT& work = kMonitors[1].work;
  EXPECT_EQ(work.right - work.left, client.right);
  EXPECT_EQ(work.bottom - work.top, client.bottom);
  EXPECT_EQ(work.left, origin.x);
  EXPECT_EQ(work.top, origin.y);
  detach(window.hwnd());
}
