#ifndef CEFSIM_SRC_RENDERER_RENDERER_TASKS_H_
#define CEFSIM_SRC_RENDERER_RENDERER_TASKS_H_

#include <cstdint>

#include "include/cef_task.h"

namespace cefsim {

// The renderer thread's own task queue (TID_RENDERER). The renderer thread runs what was
// posted to it after each message it handles, so work posted while a message is handled
// (the router's page callbacks, for one) runs after that handler has returned and before
// the next message. Tasks posted from elsewhere wait for the next message: the stand-in's
// renderer has no other thread of its own. A delayed task runs at the first turn after its
// delay.

// Makes the calling thread the renderer thread and opens the queue; EndRendererThread
// closes it and drops what is left.
void BeginRendererThread();
void EndRendererThread();

bool OnRendererThread();
// False when no renderer thread runs in this process.
bool PostRendererTask(CefRefPtr<CefTask> task, int64_t delay_ms);
// Renderer thread: runs every task that is due, those posted meanwhile included.
void RunRendererTasks();

}  // namespace cefsim

#endif  // CEFSIM_SRC_RENDERER_RENDERER_TASKS_H_
