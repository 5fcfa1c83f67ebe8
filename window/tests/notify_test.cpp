// Notification-area icon and flashing. The shell's and the timer's calls go through
// recorders that pass them on to the system, so each test sees both the records the
// library hands over and what the system does with them.

#include "notify_system.h"
#include "panehost.h"
#include "test_windows.h"
#include "window_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

using namespace panehost_test;

namespace {

constexpr UINT kIconId = 7;  // notify_test.rc
constexpr UINT kMissingIconId = 999;
constexpr UINT kCallbackMessage = WM_APP + 9;
// The timer id the library sets on the window for flashing; tick() sends WM_TIMER with this id to
// run one flash step at once instead of waiting for the system timer.
constexpr UINT kFlashTimer = 1;

// Holds a copy of the record as it was at the call, so anything the library changes in its own
// record afterwards does not alter what the test sees.
struct ShellCall {
  DWORD message;
  NOTIFYICONDATAW data;
};
struct TimerCall {
  bool set;
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
};

// Guards both call lists, because the shell and timer hooks can run on a thread other than the
// test's, as in the orphan-thread test.
std::mutex callsMutex;
std::vector<ShellCall> shellCalls;
std::vector<TimerCall> timerCalls;

// What the shell is like: there, missing (no taskbar yet, or Explorer restarting: every call
// fails), or busy (an addition times out and fails, although the icon was taken).
enum class Shell { Present, Missing, Busy };
// Atomic because recordShell reads it on whichever thread the library calls from.
std::atomic<Shell> shell{Shell::Present};

// Records every call first, then answers as the chosen shell would: Missing returns FALSE and
// never reaches the system, so no icon appears; Busy really performs only NIM_ADD yet reports
// failure, so the system has the icon while the library is told it failed.
BOOL recordShell(DWORD message, NOTIFYICONDATAW* data) {
  {
    std::lock_guard<std::mutex> lock(callsMutex);
    shellCalls.push_back({message, *data});
  }
  switch (shell.load()) {
    case Shell::Missing:
      return FALSE;
    case Shell::Busy:
      // Any message other than an addition passes through to the real call below.
      if (message != NIM_ADD) break;
      Shell_NotifyIconW(message, data);
      return FALSE;
    case Shell::Present:
      break;
  }
  return Shell_NotifyIconW(message, data);
}
UINT_PTR recordSetTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
  {
    std::lock_guard<std::mutex> lock(callsMutex);
    timerCalls.push_back({true, hwnd, id, elapse});
  }
  // No timer procedure is passed, so each expiry arrives as WM_TIMER in the window's message
  // queue.
  return SetTimer(hwnd, id, elapse, nullptr);
}
BOOL recordKillTimer(HWND hwnd, UINT_PTR id) {
  {
    std::lock_guard<std::mutex> lock(callsMutex);
    timerCalls.push_back({false, hwnd, id, 0});
  }
  return KillTimer(hwnd, id);
}
// Installed in SetUp before any window exists, so every shell and timer call the library makes
// during a test goes through these three functions.
const panehost::NotifySystem kRecorder{recordShell, recordSetTimer, recordKillTimer};

// Swapping under the lock hands back everything recorded so far and leaves the list empty, so each
// take sees only the calls made since the previous one.
std::vector<ShellCall> takeShellCalls() {
  std::vector<ShellCall> taken;
  std::lock_guard<std::mutex> lock(callsMutex);
  taken.swap(shellCalls);
  return taken;
}
std::vector<TimerCall> takeTimerCalls() {
  std::vector<TimerCall> taken;
  std::lock_guard<std::mutex> lock(callsMutex);
  taken.swap(timerCalls);
  return taken;
}

// Filled only by the fixture window's procedure on the thread that created it, so it has no lock.
std::vector<Message> callbackSeen;
LRESULT CALLBACK recordingCallback(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  callbackSeen.push_back({hwnd, message, wParam, lParam});
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void tick(HWND hwnd) { SendMessageW(hwnd, WM_TIMER, kFlashTimer, 0); }

// What a starting taskbar does: tell every top-level window.
void taskbarCreated() {
  // SMTO_ABORTIFHUNG and the kWaitMs limit keep a hung top-level window elsewhere on the desktop
  // from stalling the test.
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, kWaitMs,
                      nullptr);
}

bool callbackSaw(UINT message) {
  return std::any_of(callbackSeen.begin(), callbackSeen.end(), [&](const Message& m) { return m.message == message; });
}

std::vector<DWORD> messagesOf(const std::vector<ShellCall>& calls) {
  std::vector<DWORD> messages;
  for (const auto& call : calls) messages.push_back(call.message);
  return messages;
}

class Notify : public ::testing::Test {
 protected:
  void SetUp() override {
    shell = Shell::Present;
    // Set before the window is created, so that creation's calls are recorded too and can then be
    // discarded.
    panehost::setNotifySystemForTesting(&kRecorder);
    callbackSeen.clear();
    window = createWindow(nullptr, L"PanehostNotify", L"N", 0, 0, recordingCallback);
    hwnd = createWindowHandle(window, 0, 0, 100, 100);
    ASSERT_NE(nullptr, hwnd);
    // Drops whatever creating the window produced, so each test starts with empty call lists.
    takeShellCalls();
    takeTimerCalls();
  }
  void TearDown() override {
    // DestroyWindowRemovesTheIcon destroys the window itself and sets it to null, so in that test
    // this call gets null.
    destroyWindow(window);
    // Cleared only after destroyWindow, so the icon's removal still goes through the recorder.
    panehost::setNotifySystemForTesting(nullptr);
  }

  // Flash ticks: the flags and whether an image went with each NIM_MODIFY.
  std::vector<std::pair<UINT, bool>> modifications() {
    // Empties the whole shell record and keeps only the modifications; any other calls made
    // meanwhile are discarded.
    std::vector<std::pair<UINT, bool>> seen;
    for (const auto& call : takeShellCalls())
      if (call.message == NIM_MODIFY) seen.push_back({call.data.uFlags, call.data.hIcon != nullptr});
    return seen;
  }

  HostWindow* window = nullptr;
  HWND hwnd = nullptr;
};

// A shown step sends the full record with its image.
const std::pair<UINT, bool> kShown{NIF_MESSAGE | NIF_ICON | NIF_TIP, true};
const std::pair<UINT, bool> kShownWithoutImage{NIF_MESSAGE | NIF_ICON | NIF_TIP, false};
// A hidden step sends only NIF_ICON with a null image, which blanks the image while the icon keeps
// its place.
const std::pair<UINT, bool> kHidden{NIF_ICON, false};

}  // namespace

TEST_F(Notify, AddsOneIconWithTheRecordOfTheWindow) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"tip text");
  auto calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].message);
  const NOTIFYICONDATAW& d = calls[0].data;
  EXPECT_EQ(976u, d.cbSize);
  EXPECT_EQ(hwnd, d.hWnd);
  EXPECT_EQ(kIconId, d.uID);
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), d.uFlags);
  EXPECT_EQ(kCallbackMessage, d.uCallbackMessage);
  EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconId)), d.hIcon);
  EXPECT_NE(nullptr, d.hIcon);
  EXPECT_STREQ(L"tip text", d.szTip);
  // Everything after the tip is zero.
  const auto* rest = reinterpret_cast<const unsigned char*>(&d.dwState);
  // Counts the zero bytes from dwState to the end of the record; every byte there must be zero.
  const size_t restSize = sizeof d - offsetof(NOTIFYICONDATAW, dwState);
  EXPECT_EQ(restSize, std::count(rest, rest + restSize, 0)) << "state, balloon, version and GUID are zero";
  EXPECT_TRUE(shellHasIcon(hwnd, kIconId)) << "the system shows the icon";

  // Different message, id and tip, to show which record the library keeps after a second call.
  createWindowNotify(window, kCallbackMessage + 1, kIconId + 1, L"other");
  EXPECT_TRUE(takeShellCalls().empty()) << "a second call changes nothing";
  // Stopping and then ticking makes the library send one NIM_MODIFY with its stored record, which
  // reveals that record.
  flashWindowNotify(window, 0, 0);
  tick(hwnd);
  calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(kIconId, calls[0].data.uID) << "the first record is kept";
  EXPECT_EQ(kCallbackMessage, calls[0].data.uCallbackMessage);
  EXPECT_STREQ(L"tip text", calls[0].data.szTip);
}

TEST_F(Notify, TooltipIsCutToWhatTheRecordHolds) {
  struct Case {
    const char* what;
    std::wstring tooltip;
    bool isNull;
    std::wstring expected;
  };
  const std::wstring a127(127, L'a');
  // szTip holds 128 wide characters with the terminator, so at most 127 remain. A surrogate pair
  // starting at index 126 would need index 127 too, so the whole pair is dropped and 126
  // characters are left. Starting at index 125, it ends at index 126 and fits.
  const Case cases[] = {
      {"null", L"", true, L""},
      {"127 characters", a127, false, a127},
      {"200 characters", std::wstring(200, L'b'), false, std::wstring(127, L'b')},
      {"a surrogate pair across the cut", std::wstring(126, L'c') + L"\U0001F600" + L"dd", false,
       std::wstring(126, L'c')},
      {"a surrogate pair just inside", std::wstring(125, L'e') + L"\U0001F600" + L"ff", false,
       std::wstring(125, L'e') + L"\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window for each case, since a second call on one window changes nothing.
    HostWindow* other = createWindow(nullptr, L"PanehostNotifyTip", L"T", 0, 0, nullptr);
    ASSERT_NE(nullptr, createWindowHandle(other, 0, 0, 50, 50));
    createWindowNotify(other, kCallbackMessage, kIconId, c.isNull ? nullptr : c.tooltip.c_str());
    const auto calls = takeShellCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(c.expected, std::wstring(calls[0].data.szTip));
    destroyWindow(other);
    // Discards the NIM_DELETE that destroying the window produced.
    takeShellCalls();
  }
}

TEST_F(Notify, FlashIntervalIsAtLeast200AndRestartingResetsIt) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"t");
  // Pairs of requested and expected interval: anything below 200, including zero and negative
  // values, becomes 200; 200 and above are kept.
  const std::pair<int, UINT> cases[] = {{50, 200}, {500, 500}, {0, 200}, {-5, 200}, {200, 200}, {201, 201}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Each restart sets the same timer id again, and SetTimer with an existing id replaces that
    // timer.
    flashWindowNotify(window, 1, c.first);
    const auto timers = takeTimerCalls();
    ASSERT_EQ(1u, timers.size());
    EXPECT_TRUE(timers[0].set);
    EXPECT_EQ(hwnd, timers[0].hwnd);
    EXPECT_EQ(kFlashTimer, timers[0].id);
    EXPECT_EQ(c.second, timers[0].elapse);
  }
  EXPECT_TRUE(modifications().empty()) << "restarting does not touch the icon";
}

TEST_F(Notify, TicksAlternateAndAStopShowsTheIconAndEndsTheTimer) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"t");
  flashWindowNotify(window, 1, 50);
  tick(hwnd);
  tick(hwnd);
  tick(hwnd);
  // The first tick hides the image and the following ones alternate from there.
  EXPECT_EQ((std::vector<std::pair<UINT, bool>>{kHidden, kShown, kHidden}), modifications());

  flashWindowNotify(window, 0, 0);  // stopped while hidden
  EXPECT_TRUE(takeTimerCalls().back().set) << "the timer runs on until the next tick";
  tick(hwnd);
  EXPECT_EQ((std::vector<std::pair<UINT, bool>>{kShown}), modifications());
  auto timers = takeTimerCalls();
  ASSERT_EQ(1u, timers.size());
  EXPECT_FALSE(timers[0].set);
  EXPECT_EQ(kFlashTimer, timers[0].id);
  // Calls KillTimer directly, bypassing the recorder; it fails because the library already killed
  // the timer.
  EXPECT_FALSE(KillTimer(hwnd, kFlashTimer)) << "the system's timer is gone";

  flashWindowNotify(window, 1, 50);
  tick(hwnd);
  tick(hwnd);
  flashWindowNotify(window, 0, 0);  // stopped while shown
  tick(hwnd);
  // A stop while the image is shown still sends a full shown record on the next tick before the
  // timer ends.
  EXPECT_EQ((std::vector<std::pair<UINT, bool>>{kHidden, kShown, kShown}), modifications()) << "reloaded";
  EXPECT_FALSE(takeTimerCalls().back().set);
  // The library keeps its own WM_TIMER ticks for itself and does not pass them to the client's
  // procedure.
  EXPECT_TRUE(callbackSeen.empty() || callbackSeen.back().message != WM_TIMER) << "ticks are not the client's";
}

TEST_F(Notify, TheSystemTimerDrivesTheTicks) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"t");
  flashWindowNotify(window, 1, 200);
  std::vector<std::pair<UINT, bool>> seen;
  // Each modifications() call empties the record, so the predicate collects the results across
  // polls.
  ASSERT_TRUE(pumpUntil([&] {
    for (const auto& m : modifications()) seen.push_back(m);
    return seen.size() >= 2;
  }));
  EXPECT_EQ(kHidden, seen[0]);
  EXPECT_EQ(kShown, seen[1]);
  flashWindowNotify(window, 0, 0);
  ASSERT_TRUE(pumpUntil([&] {
    for (const auto& t : takeTimerCalls())
      if (!t.set) return true;
    return false;
  })) << "the next tick stops the timer";
}

TEST_F(Notify, AnIconThatNamesNoResourceIsAddedWithoutImageAndNeverHides) {
  createWindowNotify(window, kCallbackMessage, kMissingIconId, L"t");
  const auto calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].message);
  EXPECT_EQ(nullptr, calls[0].data.hIcon);
  flashWindowNotify(window, 1, 50);
  tick(hwnd);
  tick(hwnd);
  // With no image, hiding and showing look the same, so every tick sends the full record.
  EXPECT_EQ((std::vector<std::pair<UINT, bool>>{kShownWithoutImage, kShownWithoutImage}), modifications());
}

TEST_F(Notify, ANotificationReachesTheMessageFunction) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"t");
  // What the shell sends for a click on the icon when no behaviour version was chosen.
  SendMessageW(hwnd, kCallbackMessage, kIconId, WM_LBUTTONUP);
  ASSERT_FALSE(callbackSeen.empty());
  const Message& m = callbackSeen.back();
  EXPECT_EQ(hwnd, m.hwnd);
  EXPECT_EQ(kCallbackMessage, m.message);
  EXPECT_EQ(static_cast<WPARAM>(kIconId), m.wParam);
  EXPECT_EQ(static_cast<LPARAM>(WM_LBUTTONUP), m.lParam);
}

TEST_F(Notify, DestroyWindowRemovesTheIcon) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"t");
  takeShellCalls();
  ASSERT_TRUE(shellHasIcon(hwnd, kIconId));
  destroyWindow(window);
  window = nullptr;
  // Exactly one call: destroying the window only removes the icon.
  const auto calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[0].message);
  EXPECT_EQ(hwnd, calls[0].data.hWnd);
  EXPECT_EQ(kIconId, calls[0].data.uID);
  EXPECT_FALSE(shellHasIcon(hwnd, kIconId)) << "gone from the notification area";
}

TEST_F(Notify, NothingHappensWithoutAWindowOrAnIcon) {
  // The fixture window has a native window but no icon yet, so no flash timer is started.
  flashWindowNotify(window, 1, 500);
  EXPECT_TRUE(takeTimerCalls().empty()) << "no icon, no timer";

  HostWindow* made = createWindow(nullptr, L"PanehostNotifyLater", L"L", 0, 0, nullptr);
  createWindowNotify(made, kCallbackMessage, kIconId, L"t");
  EXPECT_TRUE(takeShellCalls().empty()) << "no native window yet";
  const HWND later = createWindowHandle(made, 0, 0, 50, 50);
  // The earlier call, made before the native window existed, was not remembered; this one adds the
  // icon.
  createWindowNotify(made, kCallbackMessage, kIconId, L"t");
  const auto calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size()) << "the icon can still be added once the window exists";
  EXPECT_EQ(later, calls[0].data.hWnd);
  destroyWindow(made);
}

TEST_F(Notify, AnIconOutlivingItsOwnerThreadIsRemovedByDestroyWindow) {
  HostWindow* orphan = nullptr;
  HWND orphanHwnd = nullptr;
  // The thread ends right after adding the icon, and its native window goes with it, but the
  // library's record still names that handle.
  std::thread([&] {
    orphan = createWindow(nullptr, L"PanehostNotifyOrphan", L"O", 0, 0, nullptr);
    orphanHwnd = createWindowHandle(orphan, 0, 0, 50, 50);
    createWindowNotify(orphan, kCallbackMessage, kIconId, L"t");
  }).join();
  takeShellCalls();
  // Called from a thread other than the one that added the icon, yet it still sends the removal.
  destroyWindow(orphan);
  const auto calls = takeShellCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[0].message);
  EXPECT_EQ(orphanHwnd, calls[0].data.hWnd);
}

TEST_F(Notify, AnIconAddedWhileTheTaskbarIsMissingArrivesWithTheTaskbar) {
  taskbarCreated();
  // With no icon, the broadcast makes the library add nothing.
  EXPECT_TRUE(takeShellCalls().empty()) << "no icon, nothing to add";
  EXPECT_TRUE(callbackSaw(RegisterWindowMessageW(L"TaskbarCreated"))) << "the client hears of the taskbar too";

  shell = Shell::Missing;
  createWindowNotify(window, kCallbackMessage, kIconId, L"early");
  // The failed addition is followed by a modification that asks whether the shell holds the icon;
  // both fail while the shell is missing.
  EXPECT_EQ((std::vector<DWORD>{NIM_ADD, NIM_MODIFY}), messagesOf(takeShellCalls())) << "added, and checked";
  EXPECT_FALSE(shellHasIcon(hwnd, kIconId));

  shell = Shell::Present;
  taskbarCreated();
  const auto calls = takeShellCalls();
  // The broadcast re-adds the icon with the record from the first call, tip included.
  ASSERT_EQ((std::vector<DWORD>{NIM_ADD}), messagesOf(calls));
  EXPECT_EQ(kIconId, calls[0].data.uID);
  EXPECT_EQ(kCallbackMessage, calls[0].data.uCallbackMessage);
  EXPECT_STREQ(L"early", calls[0].data.szTip);
  EXPECT_TRUE(shellHasIcon(hwnd, kIconId)) << "the icon is there now";
}

TEST_F(Notify, AnIconLostWithTheTaskbarComesBackWholeEvenInTheMiddleOfAFlash) {
  createWindowNotify(window, kCallbackMessage, kIconId, L"tip");
  flashWindowNotify(window, 1, 50);
  tick(hwnd);
  ASSERT_EQ((std::vector<std::pair<UINT, bool>>{kHidden}), modifications()) << "the image is hidden";

  // Explorer ends, taking the icons with it, and starts again.
  NOTIFYICONDATAW lost{};
  lost.cbSize = sizeof lost;
  lost.hWnd = hwnd;
  lost.uID = kIconId;
  // Called directly, bypassing the recorder, to take the icon away the way an ending Explorer
  // would.
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &lost));
  taskbarCreated();
  const auto calls = takeShellCalls();
  ASSERT_EQ((std::vector<DWORD>{NIM_ADD}), messagesOf(calls));
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), calls[0].data.uFlags) << "with message and tip";
  // The re-added icon carries its image even though the flash was in its hidden step.
  EXPECT_NE(nullptr, calls[0].data.hIcon) << "and image";
  EXPECT_EQ(kCallbackMessage, calls[0].data.uCallbackMessage);
  EXPECT_STREQ(L"tip", calls[0].data.szTip);
  EXPECT_TRUE(shellHasIcon(hwnd, kIconId));

  tick(hwnd);
  // The icon came back shown, so the next tick hides it again.
  EXPECT_EQ((std::vector<std::pair<UINT, bool>>{kHidden}), modifications()) << "the flash goes on";

  // A taskbar message while the icon is still there keeps it there.
  taskbarCreated();
  // Whatever this second broadcast produces is discarded; only the icon's presence is checked.
  takeShellCalls();
  EXPECT_TRUE(shellHasIcon(hwnd, kIconId));
}

TEST_F(Notify, ASecondCallAddsTheFirstIconOnlyWhileTheShellHasNotTakenIt) {
  struct Case {
    const char* what;
    Shell first;
    std::vector<DWORD> firstCalls;
    std::vector<DWORD> secondCalls;
  };
  // Busy leaves the shell holding the icon, so the checking modification succeeds and the second
  // call has nothing to add. Missing leaves no icon, so the second call adds the first record.
  const Case cases[] = {
      {"taskbar missing at first", Shell::Missing, {NIM_ADD, NIM_MODIFY}, {NIM_ADD}},
      {"shell busy at first, but it took the icon", Shell::Busy, {NIM_ADD, NIM_MODIFY}, {}},
      {"shell there", Shell::Present, {NIM_ADD}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostWindow* other = createWindow(nullptr, L"PanehostNotifyAgain", L"A", 0, 0, nullptr);
    const HWND otherHwnd = createWindowHandle(other, 0, 0, 50, 50);
    ASSERT_NE(nullptr, otherHwnd);
    shell = c.first;
    createWindowNotify(other, kCallbackMessage, kIconId, L"first");
    EXPECT_EQ(c.firstCalls, messagesOf(takeShellCalls()));
    shell = Shell::Present;
    // A different message, a missing icon and another tip: any calls that result must still carry
    // the first record.
    createWindowNotify(other, kCallbackMessage + 1, kMissingIconId, L"second");
    const auto calls = takeShellCalls();
    EXPECT_EQ(c.secondCalls, messagesOf(calls));
    for (const auto& call : calls) {
      EXPECT_EQ(kIconId, call.data.uID) << "the first icon";
      EXPECT_STREQ(L"first", call.data.szTip);
    }
    EXPECT_TRUE(shellHasIcon(otherHwnd, kIconId));
    // Once the shell has the icon, further calls send nothing.
    createWindowNotify(other, kCallbackMessage, kIconId, L"third");
    EXPECT_TRUE(takeShellCalls().empty()) << "the shell has it now";
    destroyWindow(other);
    takeShellCalls();
  }
}
