#include "win32_system.h"

#include <objbase.h>
#include <shellapi.h>

namespace linkrelay {

HWND Win32System::findWindow(const wchar_t* className, const wchar_t* title) {
  return FindWindowW(className, title);
}

LRESULT Win32System::sendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                        UINT timeoutMs, DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, wParam, lParam, flags, timeoutMs, result);
}

namespace {

// Apartment-threaded, with OLE1 DDE off, for the length of one shell call. A failure leaves the
// call to go ahead without it, as before; only a successful start is ended.
class ComApartment {
 public:
  ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComApartment() {
    if (started_) {
      CoUninitialize();
    }
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool started_;
};

}  // namespace

HINSTANCE Win32System::shellExecute(HWND owner, const wchar_t* verb, const wchar_t* file,
                                    const wchar_t* parameters, const wchar_t* directory, int show) {
  HINSTANCE result = nullptr;
  DWORD error = 0;
  {
    ComApartment apartment;
    result = ShellExecuteW(owner, verb, file, parameters, directory, show);
    error = GetLastError();
  }
  // The shell's error is the relay's report; ending the apartment must not overwrite it.
  SetLastError(error);
  return result;
}

DWORD Win32System::moduleFileName(wchar_t* buffer, DWORD size) {
  return GetModuleFileNameW(nullptr, buffer, size);
}

DWORD Win32System::currentDirectory(DWORD size, wchar_t* buffer) {
  return GetCurrentDirectoryW(size, buffer);
}

void Win32System::clearLastError() { SetLastError(ERROR_SUCCESS); }

DWORD Win32System::lastError() { return GetLastError(); }

}  // namespace linkrelay
