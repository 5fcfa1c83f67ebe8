// Receivers that are slow, stalled or hung, each a window on a thread of its own: the relay gives
// up on a window that no longer takes messages, with an exit code that says so, and still hands
// the payload to one that is merely slow.
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "relay.h"
#include "relay_run.h"

namespace {

using namespace linkrelay_test;

constexpr wchar_t kReceiverClass[] = L"BrivonRelayTestReceiver";
constexpr wchar_t kReceiverTitle[] = L"Brivon relay receiver";
constexpr DWORD kSlowHandlingMs = 1500;

class Receiver {
 public:
  enum class Behaviour {
    kSlow,     // takes a while over each payload, then answers
    kStalled,  // takes the payload and does not answer until released
    kHung,     // stops taking messages at all until released
  };

  explicit Receiver(Behaviour behaviour)
      : behaviour_(behaviour),
        ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        thread_([this] { serve(); }) {
    WaitForSingleObject(ready_.get(), kRunBoundMs);
  }
  ~Receiver() {
    release();
    if (thread_.joinable()) thread_.join();
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  HWND window() const { return window_; }
  void release() { SetEvent(release_.get()); }

  // Waits, bounded, until the system calls the window not responding.
  bool awaitHung() const {
    const ULONGLONG deadline = GetTickCount64() + kRunBoundMs;
    while (!IsHungAppWindow(window_)) {
      if (GetTickCount64() >= deadline) return false;
      WaitForSingleObject(release_.get(), 100);
    }
    return true;
  }

  // Every payload the window has taken, once its thread has ended.
  std::vector<std::wstring> received() {
    release();
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && self != nullptr) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      self->received_.emplace_back(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      if (self->behaviour_ == Behaviour::kSlow) {
        Sleep(kSlowHandlingMs);  // the slowness under test
      } else if (self->behaviour_ == Behaviour::kStalled) {
        WaitForSingleObject(self->release_.get(), kRunBoundMs);
      }
      return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void serve() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kReceiverClass;
    RegisterClassW(&windowClass);  // a second registration fails harmlessly
    window_ = CreateWindowExW(0, kReceiverClass, kReceiverTitle, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    SetEvent(ready_.get());
    if (behaviour_ == Behaviour::kHung) {
      WaitForSingleObject(release_.get(), kRunBoundMs);  // not a message taken meanwhile
    }
    // Serve until released, then take what is still queued: a payload the relay gave up on must
    // not arrive late either.
    const HANDLE release = release_.get();
    for (;;) {
      const DWORD woke = MsgWaitForMultipleObjects(1, &release, FALSE, kRunBoundMs, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      if (woke != WAIT_OBJECT_0 + 1) break;
    }
    DestroyWindow(window_);
  }

  Behaviour behaviour_;
  Handle ready_;
  Handle release_;
  HWND window_ = nullptr;
  std::vector<std::wstring> received_;
  std::thread thread_;
};

std::vector<std::wstring> items(const std::wstring& payload) {
  return {L"mine", kReceiverClass, kReceiverTitle, L"C:\\no-such-program.exe", payload};
}

TEST_F(RelayProcess, SlowButLiveReceiverGetsThePayloadOnce) {
  Receiver receiver(Receiver::Behaviour::kSlow);
  ASSERT_NE(receiver.window(), nullptr);
  const RunResult run = this->run(items(L"slow one"), startDir_);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GE(run.milliseconds, kSlowHandlingMs) << "the relay waited for the answer";
  EXPECT_EQ(receiver.received(), std::vector<std::wstring>{L"slow one"});
}

TEST_F(RelayProcess, HungReceiverIsGivenUpAtOnceAndNeverGetsThePayload) {
  Receiver receiver(Receiver::Behaviour::kHung);
  ASSERT_NE(receiver.window(), nullptr);
  ASSERT_TRUE(receiver.awaitHung()) << "the system never called the window not responding";
  const RunResult run = this->run(items(L"to a hung window"), startDir_);
  ASSERT_TRUE(run.finished) << "the relay waited for a hung window";
  EXPECT_EQ(run.exitCode, ERROR_TIMEOUT);
  EXPECT_LT(run.milliseconds, linkrelay::kSendBoundMs) << "given up without waiting out the bound";
  EXPECT_EQ(run.processes, 1u) << "nothing opened instead";
  EXPECT_TRUE(receiver.received().empty()) << "the payload arrived after the relay had given up";
}

TEST_F(RelayProcess, ReceiverThatTakesThePayloadAndNeverAnswersIsGivenUpAfterTheBound) {
  Receiver receiver(Receiver::Behaviour::kStalled);
  ASSERT_NE(receiver.window(), nullptr);
  const RunResult run = this->run(items(L"stalled"), startDir_);
  receiver.release();
  ASSERT_TRUE(run.finished) << "the relay waited for ever";
  EXPECT_EQ(run.exitCode, ERROR_TIMEOUT);
  EXPECT_GE(run.milliseconds, linkrelay::kSendBoundMs);
  EXPECT_EQ(receiver.received(), std::vector<std::wstring>{L"stalled"}) << "taken once, never again";
}

}  // namespace
