#ifndef CEFSIM_DRIVER_CEFSIM_DRIVER_H_
#define CEFSIM_DRIVER_CEFSIM_DRIVER_H_

// The test side of the stand-in engine: what the client did to the engine, read back,
// and the few levers that play the world. The driver observes; it never decides what a
// client should have answered. Every function may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "include/cef_base.h"
// The browser side of the driver, so that one include gives every lever.
#include "cefsim/browsers.h"
#include "cefsim/native_windows.h"
#include "cefsim/downloads.h"
#include "cefsim/menus.h"
#include "cefsim/page.h"
#include "cefsim/script.h"
#include "cefsim/view.h"
#include "cefsim/web.h"

namespace cefsim {
namespace driver {

struct Switch {
  CefString name;  // as the engine keys it: lower-cased, without its prefix
  bool has_value;  // appended with AppendSwitchWithValue, even with an empty value
  CefString value;
};

struct CustomScheme {
  CefString name;
  int options;
};

struct SchemeHandlerFactory {
  CefString scheme;  // lower-cased, as the engine keeps it
  CefString domain;
  // Tells the factory objects apart (their address); never dereference it.
  uintptr_t identity;
};

// How many times CefInitialize was called, and whether the last call succeeded.
int InitializeCalls();
bool LastInitializeSucceeded();
// A copy of the settings of the successful CefInitialize; zero-filled before it.
CefSettings InitSettings();

bool HighDpiSupportEnabled();
int ExecuteProcessCalls();
// What the last CefExecuteProcess returned; 0 if it was never called.
int ExecuteProcessResult();

// The switches the application appended in OnBeforeCommandLineProcessing, in order.
std::vector<Switch> AppendedSwitches();
// The custom schemes the browser process's application registered in OnRegisterCustomSchemes,
// in order.
std::vector<CustomScheme> CustomSchemes();
// The custom schemes the browser's renderer process registered, each process through its own
// application (nothing is copied from the browser process, nothing checked); false when the
// browser has no renderer process. Waits, bounded, for the renderer to have said.
bool RendererCustomSchemes(int browser_id, std::vector<CustomScheme>* schemes);
// The scheme handler factories registered, in order of registration, as the IO thread holds
// them once the registrations made so far have reached it (a registration made off the UI
// thread waits for a loop iteration first).
std::vector<SchemeHandlerFactory> SchemeHandlerFactories();

// True once the browser-process handler's OnContextInitialized has returned (or the
// engine found no handler to call).
bool ContextInitialized();
bool IsShutDown();
// Tasks queued for the UI thread, the engine's own included.
size_t PendingUiTasks();
// Client objects the engine holds references to: the application, the registered
// factories (once the registrations made so far have reached the IO thread), the queued
// client tasks and the clients of browsers not yet closed.
size_t HeldClientObjects();

// How many times a client broke a rule that the engine checks only in its debug builds
// (for example a UI-thread-only method called on another thread); each is also reported on
// standard error. A rule the engine checks in every build stops the process instead.
size_t ContractViolations();

// Moves the engine's monotonic clock forward, so that delayed tasks fall due.
void AdvanceClockMs(int64_t ms);

}  // namespace driver
}  // namespace cefsim

#endif  // CEFSIM_DRIVER_CEFSIM_DRIVER_H_
