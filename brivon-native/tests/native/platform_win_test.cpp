// The bridge's platform seam on Windows: the system's own window check and the main arguments.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"

namespace {

uintptr_t HandleValue(HWND window) { return reinterpret_cast<uintptr_t>(window); }

TEST(PlatformSeam, IsWindowForARealWindowZeroAndADestroyedWindow) {
  HWND window = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(brivon::platform::IsWindow(HandleValue(window)));
  EXPECT_TRUE(brivon::platform::IsWindow(HandleValue(child)));
  EXPECT_FALSE(brivon::platform::IsWindow(0));
  DestroyWindow(window);
  EXPECT_FALSE(brivon::platform::IsWindow(HandleValue(window)));
  EXPECT_FALSE(brivon::platform::IsWindow(HandleValue(child))) << "destroyed with its parent";
}

TEST(PlatformSeam, MainArgumentsCarryTheProgramsModuleHandle) {
  const CefMainArgs arguments = brivon::platform::MainArgs();
  EXPECT_EQ(arguments.instance, GetModuleHandleW(nullptr));
  EXPECT_NE(arguments.instance, nullptr);
}

}  // namespace
