// destroyWindow called by the client from inside its own message function, the way a client
// object that owns a window object frees it with its window. The library's sources are built
// in, so that the freed object is watched for use after free.

#include "frame.h"
#include "freed_memory.h"
#include "panehost.h"
#include "test_windows.h"
#include "window_probes.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

using namespace panehost_test;

namespace {

constexpr UINT kIconId = 7;  // notify_test.rc
constexpr UINT kNoMessage = 0;

// What the message function does: destroy `target` when `destroyOn` arrives, and again on
// `destroyAgainOn` (a client whose cleanup runs twice).
HostWindow* target = nullptr;
UINT destroyOn = kNoMessage;
UINT destroyAgainOn = kNoMessage;
std::vector<UINT> seen;

LRESULT CALLBACK destroyingCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back(message);
  if (message == destroyOn || message == destroyAgainOn) destroyWindow(target);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int count(UINT message) {
  int n = 0;
  for (UINT m : seen) n += m == message;
  return n;
}

}  // namespace

TEST(DestroyWindowFromTheMessageFunction, FreesTheObjectOnceItsWindowIsDoneWithIt) {
  struct Case {
    const char* what;
    UINT destroyOn;
    UINT destroyAgainOn;
    bool fromChild;         // destroyOn arrives at a child window instead
    bool byDestroyWindow;   // the destruction starts with destroyWindow, not with WM_CLOSE
  };
  const Case cases[] = {
      {"WM_CLOSE, which destroys the window inside the message", WM_CLOSE, kNoMessage, false, false},
      {"WM_DESTROY, with WM_NCDESTROY still to come", WM_DESTROY, kNoMessage, false, false},
      {"WM_NCDESTROY, the window's last message", WM_NCDESTROY, kNoMessage, false, false},
      {"WM_DESTROY and again WM_NCDESTROY", WM_DESTROY, WM_NCDESTROY, false, false},
      {"a child's WM_DESTROY, between the window's WM_DESTROY and WM_NCDESTROY", WM_DESTROY, kNoMessage, true,
       false},
      {"WM_NCDESTROY of a destruction that destroyWindow started", WM_NCDESTROY, kNoMessage, false, true},
      {"WM_DESTROY of a destruction that destroyWindow started", WM_DESTROY, kNoMessage, false, true},
  };
  for (const Case& c : cases) {
    for (int customFrame : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (customFrame ? ", custom frame" : ", plain"));
      const wchar_t* className = L"PanehostSelfDestroying";
      seen.clear();
      target = createWindow(nullptr, className, L"S", customFrame, 1, destroyingCallback);
      const HWND hwnd = createWindowHandle(target, 0, 0, 200, 150);
      ASSERT_NE(nullptr, hwnd);
      createWindowNotify(target, WM_APP + 1, kIconId, L"tip");
      ASSERT_TRUE(shellHasIcon(hwnd, kIconId));
      TestWindow child(WS_CHILD, hwnd, {0, 0, 10, 10}, [&](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (c.fromChild && m == WM_DESTROY) destroyWindow(target);
        return DefWindowProcW(h, m, w, l);
      });
      destroyOn = c.fromChild ? kNoMessage : c.destroyOn;
      destroyAgainOn = c.destroyAgainOn;

      HostWindow* const object = target;
      {
        FreedMemoryWatch watch;
        if (c.byDestroyWindow) {
          destroyWindow(target);
        } else {
          // DefWindowProcW answers WM_CLOSE with DestroyWindow, as a client's default processing does.
          SendMessageW(hwnd, WM_CLOSE, 0, 0);
        }
        EXPECT_TRUE(watch.freed(object)) << "the object is freed, not leaked";
        EXPECT_EQ(0u, watch.overwrittenBlocks()) << "nothing written into freed memory";
      }
      destroyOn = destroyAgainOn = kNoMessage;
      EXPECT_FALSE(IsWindow(hwnd));
      EXPECT_EQ(1, count(WM_DESTROY));
      EXPECT_EQ(1, count(WM_NCDESTROY));
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), seen.back()) << "and nothing after it";
      EXPECT_FALSE(shellHasIcon(hwnd, kIconId)) << "the icon went with the object";
      EXPECT_EQ(0u, panehost::frameRecordCountForTesting());

      // The class is unregistered at the latest by the next object's destruction.
      destroyWindow(createWindow(nullptr, L"PanehostNext", L"N", 0, 0, nullptr));
      EXPECT_FALSE(classExists(className));
    }
  }
}

TEST(DestroyWindowFromTheMessageFunction, ANewObjectOfTheSameNameOwnsTheClassAgain) {
  const wchar_t* className = L"PanehostReborn";
  seen.clear();
  target = createWindow(nullptr, className, L"R", 0, 0, destroyingCallback);
  const HWND first = createWindowHandle(target, 0, 0, 100, 100);
  ASSERT_NE(nullptr, first);
  destroyOn = WM_NCDESTROY;
  DestroyWindow(first);
  destroyOn = kNoMessage;

  HostWindow* again = createWindow(nullptr, className, L"R", 0, 0, nullptr);
  ASSERT_NE(nullptr, createWindowHandle(again, 0, 0, 100, 100));
  destroyWindow(again);
  EXPECT_FALSE(classExists(className)) << "registered afresh by the new object, and unregistered by it";
}
