#include "platform/thread_exit.h"

#include <windows.h>

namespace brivon::platform {
namespace {

// True while the process is ending. Then fiber-local callbacks run on the exiting thread with
// the loader lock held, and a virtual machine asked to detach that thread may wait for a
// safepoint that never comes; nothing is asked of it then. Looked up at run time: the loader's
// own answer, exported by ntdll but not declared by the SDK.
bool ProcessIsEnding() {
  using ShutdownQuery = BOOLEAN(NTAPI*)();
  static const ShutdownQuery query = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<ShutdownQuery>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlDllShutdownInProgress")));
  }();
  return query != nullptr && query() != FALSE;
}

// Fiber-local storage with a callback: the system calls it with the slot's value when the
// thread ends (and for a value still set when the slot is freed, which this one never is).
void WINAPI RunHook(void* value) {
  if (value != nullptr && !ProcessIsEnding()) reinterpret_cast<void (*)()>(value)();
}

// The slot is never freed and its callback is code of this module, so the module stays loaded
// for the rest of the process once the slot exists: a class loader that goes away may unload a
// JNI library, and every armed thread that ended afterwards would jump into unmapped code.
bool PinThisModule() {
  HMODULE self = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&RunHook)), &self) != FALSE;
}

DWORD SlotIndex() {
  static const DWORD index = [] {
    if (!PinThisModule()) return FLS_OUT_OF_INDEXES;
    return FlsAlloc(&RunHook);
  }();
  return index;
}

}  // namespace

bool CallAtThreadExit(void (*hook)()) {
  const DWORD index = SlotIndex();
  return index != FLS_OUT_OF_INDEXES && FlsSetValue(index, reinterpret_cast<void*>(hook)) != 0;
}

}  // namespace brivon::platform
