// The Windows thread-exit hook where Windows differs: a thread that ends with the process, and a
// library that armed a thread and is freed before the thread ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/thread_exit.h"

namespace {

constexpr DWORD kBoundMs = 30000;
constexpr UINT kExitCode = 7;
constexpr UINT kHookRanCode = 8;

// A hook whose running shows in the exit code, whatever the process was ending with.
void EndProcessFromHook() { TerminateProcess(GetCurrentProcess(), kHookRanCode); }

DWORD WINAPI ArmAndEnd(LPVOID) {
  brivon::platform::CallAtThreadExit(&EndProcessFromHook);
  return 0;
}

TEST(ThreadExitHookDeathTest, RunsAsAnOrdinaryThreadEnds) {
  EXPECT_EXIT(
      {
        HANDLE thread = CreateThread(nullptr, 0, &ArmAndEnd, nullptr, 0, nullptr);
        WaitForSingleObject(thread, kBoundMs);
        ExitProcess(kExitCode);
      },
      testing::ExitedWithCode(kHookRanCode), "");
}

// The loader lock is held then; a virtual machine asked to detach could deadlock.
TEST(ThreadExitHookDeathTest, DoesNothingOnAThreadThatEndsWithTheProcess) {
  EXPECT_EXIT(
      {
        brivon::platform::CallAtThreadExit(&EndProcessFromHook);
        ExitProcess(kExitCode);
      },
      testing::ExitedWithCode(kExitCode), "");
}

std::wstring besideSelf(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L"\\/") + 1) + name;
}

std::atomic<int> g_hook_runs{0};
void CountRun() { ++g_hook_runs; }

using ArmFunction = int (*)(void (*)());

struct ArmedThread {
  ArmFunction arm = nullptr;
  HANDLE armed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE finish = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int result = 0;
  ~ArmedThread() {
    CloseHandle(armed);
    CloseHandle(finish);
  }
};

DWORD WINAPI ArmThenWait(LPVOID argument) {
  auto* state = static_cast<ArmedThread*>(argument);
  state->result = state->arm(&CountRun);
  SetEvent(state->armed);
  WaitForSingleObject(state->finish, kBoundMs);
  return 0;
}

// The slot's callback is code of the library that armed the thread; were the library unloaded,
// the thread's end would jump into unmapped memory.
TEST(ThreadExitHook, LibraryThatArmedAThreadStaysLoadedOnceFreed) {
  const std::wstring path = besideSelf(L"thread_exit_probe.dll");
  // A library that armed nothing goes when it is freed: the pin below is the library's doing.
  HMODULE library = LoadLibraryW(path.c_str());
  ASSERT_NE(library, nullptr) << GetLastError();
  FreeLibrary(library);
  ASSERT_EQ(GetModuleHandleW(L"thread_exit_probe.dll"), nullptr);

  library = LoadLibraryW(path.c_str());
  ASSERT_NE(library, nullptr);
  ArmedThread state;
  state.arm = reinterpret_cast<ArmFunction>(reinterpret_cast<void*>(GetProcAddress(library, "ArmThreadExitHook")));
  ASSERT_NE(state.arm, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, &ArmThenWait, &state, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(state.armed, kBoundMs), WAIT_OBJECT_0);
  ASSERT_EQ(state.result, 1);

  FreeLibrary(library);  // as a JVM does when the class loader that loaded it is collected
  EXPECT_NE(GetModuleHandleW(L"thread_exit_probe.dll"), nullptr) << "unloaded with a thread still armed";
  SetEvent(state.finish);
  EXPECT_EQ(WaitForSingleObject(thread, kBoundMs), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(g_hook_runs.load(), 1) << "the armed thread's end ran its hook";
}

}  // namespace
