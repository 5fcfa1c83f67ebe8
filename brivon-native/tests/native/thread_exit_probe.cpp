// The thread-exit hook in a library of its own, for the test that frees the library while a
// thread it armed still runs.
#include <windows.h>

#include "platform/thread_exit.h"

extern "C" __declspec(dllexport) int ArmThreadExitHook(void (*hook)()) {
  return brivon::platform::CallAtThreadExit(hook) ? 1 : 0;
}
