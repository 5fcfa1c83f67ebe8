#include <chrono>

#include "include/cef_task.h"
#include "src/engine.h"
#include "src/loader/io_thread.h"
#include "src/renderer/renderer_tasks.h"

// Clients post only to the UI thread in the stand-in's browser process (and to the renderer
// thread in a renderer process); the IO thread (the loader's) can be current but takes no
// client tasks, and the engine's other threads are neither current nor reachable.

bool CefCurrentlyOn(CefThreadId threadId) {
  if (threadId == TID_RENDERER)
    return cefsim::OnRendererThread();
  if (threadId == TID_IO)
    return cefsim::OnIoThread();
  if (threadId != TID_UI)
    return false;
  std::lock_guard<std::mutex> lock(cefsim::EngineMutex());
  return cefsim::State().on_ui_thread();
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  return CefPostDelayedTask(threadId, task, 0);
}

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  if (threadId == TID_RENDERER)
    return cefsim::PostRendererTask(std::move(task), delay_ms);
  if (threadId != TID_UI)
    return false;
  return cefsim::UiQueue().Post(std::move(task), std::chrono::milliseconds(delay_ms));
}
