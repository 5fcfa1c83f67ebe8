#ifndef CEFSIM_SRC_LOADER_IO_THREAD_H_
#define CEFSIM_SRC_LOADER_IO_THREAD_H_

#include <functional>

namespace cefsim {

// The browser process's IO thread: one dedicated thread, unknown to the Java VM, that runs
// the work posted to it in posting order. Scheme handler registrations are applied there, and
// a resource handler's factory Create, GetResponseHeaders, ProcessRequest, ReadResponse and
// Cancel run there. It starts with the first work and lives as long as the process.
void PostToIo(std::function<void()> work);

bool OnIoThread();

// Waits (from any other thread) until the work posted before the call has run; false when it
// has not within timeout_ms.
bool AwaitIo(int timeout_ms);

}  // namespace cefsim

#endif  // CEFSIM_SRC_LOADER_IO_THREAD_H_
