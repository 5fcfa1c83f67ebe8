// Window objects: their native window, its class and procedure, and the message loop.
//
// createWindowHandle makes the calling thread the window's owner; the message loop, the
// client's message function and destroyWindow of a living window all run on that thread.

#include "frame.h"
#include "host_window.h"
#include "notify.h"
#include "panehost.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace panehost {
namespace {

constexpr COLORREF kBackgroundColour = RGB(128, 128, 128);
constexpr DWORD kWindowStyle =
    WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int kResizeBorder = 5;
constexpr char kWrongThreadMessage[] = "The methods of Create and DoMessageLoop must be in the same thread\n";

// Classes and windows belong to the executable, as the client's own windows do.
HINSTANCE executableInstance() { return GetModuleHandleW(nullptr); }

// A window of our own has no caption area: everything outside the resize zones is client.
int CALLBACK noCaption(int, int, int, int, int, int) { return 0; }

void paintBackground(HostWindow& window) {
  PAINTSTRUCT paint;
  if (HDC dc = BeginPaint(window.hwnd, &paint)) {
    FillRect(dc, &paint.rcPaint, window.backgroundBrush.get());
    EndPaint(window.hwnd, &paint);
  }
}

LRESULT handleMessage(HostWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent while CreateWindowExW has not returned yet are nobody's business.
  if (!window.hwnd) return 0;
  switch (message) {
    case WM_PAINT:
      paintBackground(window);
      return 0;
    case WM_TIMER:
      if (wParam != kFlashTimerId) break;
      flashTick(window);
      return 0;
    default:
      // The client may keep icons of its own, so it hears of the new taskbar as well. (No
      // registered message, when registering failed, is WM_NULL, which is not the taskbar's.)
      if (message != WM_NULL && message == taskbarCreatedMessage()) addNotifyIconAgain(window);
      break;
  }
  if (window.messageCallback) return window.messageCallback(window.hwnd, message, wParam, lParam);
  return DefWindowProcW(window.hwnd, message, wParam, lParam);
}

// Classes whose unregistration had to wait: their object was freed inside its window's last
// message, while the system still counted that window as one of the class. The next
// createWindowHandle or destroyWindow makes the attempt, which, as any other, may fail because
// windows of other objects still use the class.
std::mutex waitingClassesMutex;
std::set<std::wstring> waitingClasses;

void unregisterWaitingClasses() {
  std::set<std::wstring> classes;
  {
    std::lock_guard<std::mutex> lock(waitingClassesMutex);
    classes.swap(waitingClasses);
  }
  for (const auto& name : classes) UnregisterClassW(name.c_str(), executableInstance());
}

void unregisterLater(const std::wstring& className) {
  try {
    std::lock_guard<std::mutex> lock(waitingClassesMutex);
    waitingClasses.insert(className);
  } catch (...) {
    // Out of memory: the class stays registered, as one shared with a living window does.
  }
}

// `insideLastMessage`: called from the window's WM_NCDESTROY, when the system still counts the
// window as one of its class and no unregistration can succeed yet.
void freeObject(HostWindow* window, bool insideLastMessage) {
  // A window that survived its destruction (a hook refused it) must not reach the freed object.
  if (window->hwnd && window->nativeState != NativeWindowState::Destroyed && IsWindow(window->hwnd) &&
      GetWindowLongPtrW(window->hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(window)) {
    SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
  }
  // Also when the client destroyed the window itself or creating it failed: a class left behind
  // would keep the name, and its procedure in this library, for the next object of that name.
  // Fails harmlessly while other windows of the class live.
  if (window->registeredClass) {
    if (insideLastMessage) {
      unregisterLater(window->className);
    } else {
      UnregisterClassW(window->className.c_str(), executableInstance());
    }
  }
  delete window;
}

LRESULT CALLBACK classProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  auto* window = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The client may call destroyWindow from inside this message, or from one nested in it: the
  // object then stays until the outermost call using it has ended.
  ++window->callsInProgress;
  if (message == WM_DESTROY) window->nativeState = NativeWindowState::BeingDestroyed;
  const LRESULT result = handleMessage(*window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Nothing reaches the window after this message, and its handle value may come back with
    // another window.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window->nativeState = NativeWindowState::Destroyed;
  }
  // Between WM_DESTROY and WM_NCDESTROY the object waits for the latter, which is on its way.
  if (--window->callsInProgress == 0 && window->freePending &&
      window->nativeState != NativeWindowState::BeingDestroyed) {
    freeObject(window, message == WM_NCDESTROY);
  }
  return result;
}

bool registerWindowClass(HostWindow& window) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = classProcedure;
  windowClass.hInstance = executableInstance();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = window.className.c_str();
  if (RegisterClassW(&windowClass)) {
    window.classAlreadyRegistered = false;
    window.registeredClass = true;
    return true;
  }
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  window.classAlreadyRegistered = true;
  return true;
}

// The native window is there, living or on its way out.
bool hasNativeWindow(const HostWindow& window) {
  return window.hwnd && window.nativeState != NativeWindowState::Destroyed && IsWindow(window.hwnd);
}

}  // namespace
}  // namespace panehost

extern "C" PANEHOST_API HostWindow* createWindow(HWND parent, const wchar_t* className,
                                                               const wchar_t* title, int customFrame,
                                                               int resizable,
                                                               WindowMessageCallback messageCallback) {
  if (!className || !title) return nullptr;
  try {
    auto* window = new HostWindow;
    window->parent = parent;
    window->messageCallback = messageCallback;
    window->customFrame = customFrame;
    window->resizable = resizable;
    window->className = className;
    window->title = title;
    window->backgroundBrush.reset(CreateSolidBrush(panehost::kBackgroundColour));
    return window;
  } catch (...) {
    return nullptr;  // out of memory
  }
}

extern "C" PANEHOST_API HWND createWindowHandle(HostWindow* window, int x, int y, int width,
                                                             int height) {
  if (!window) return nullptr;
  if (window->hwnd) return window->hwnd;
  window->ownerThreadId = GetCurrentThreadId();
  panehost::unregisterWaitingClasses();
  if (!panehost::registerWindowClass(*window)) return nullptr;
  HWND hwnd = CreateWindowExW(0, window->className.c_str(), window->title.c_str(), panehost::kWindowStyle, x, y,
                              width, height, window->parent, nullptr, panehost::executableInstance(), window);
  window->hwnd = hwnd;
  if (hwnd && window->parent) {
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
  }
  if (window->customFrame) {
    attach(hwnd, panehost::noCaption, window->resizable ? panehost::kResizeBorder : 0, 1);
  }
  return hwnd;
}

extern "C" PANEHOST_API void runWindowMessageLoop(HostWindow* window) {
  if (!window) return;
  if (window->ownerThreadId != GetCurrentThreadId()) {
    std::fputs(panehost::kWrongThreadMessage, stderr);
    std::fflush(stderr);
    return;
  }
  // GetMessageW answers -1 on failure; looping on it would spin for ever.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

extern "C" PANEHOST_API void destroyWindow(HostWindow* window) {
  // A second call from inside the same message: the first one has done everything already.
  if (!window || window->freePending) return;
  using panehost::NativeWindowState;
  const bool present = panehost::hasNativeWindow(*window);
  // Only the owner thread can destroy the window; freeing the object anywhere else would
  // leave a window whose procedure still reaches it.
  if (present && GetWindowThreadProcessId(window->hwnd, nullptr) != GetCurrentThreadId()) return;
  panehost::removeNotifyIcon(*window);
  if (present && window->nativeState == NativeWindowState::Living) {
    // Detached for the destruction messages to reach the client unaltered, but not shown.
    if (window->customFrame) panehost::detachFrame(window->hwnd, false);
    // A destroyWindow from the messages this sends (WM_NCDESTROY, say) leaves the freeing to
    // this call.
    ++window->callsInProgress;
    DestroyWindow(window->hwnd);
    --window->callsInProgress;
    window->messageCallback = nullptr;
  }
  // Called while the system is destroying the window already (from its WM_DESTROY or
  // WM_NCDESTROY, or from a child's): the destruction takes the frame's record with it, and the
  // message function still gets the WM_NCDESTROY that is to come, as it does when destroyWindow
  // itself destroys the window. The object is freed after that message.
  if (window->callsInProgress > 0 || window->nativeState == NativeWindowState::BeingDestroyed) {
    window->freePending = true;
    return;
  }
  panehost::unregisterWaitingClasses();
  panehost::freeObject(window, false);
}
