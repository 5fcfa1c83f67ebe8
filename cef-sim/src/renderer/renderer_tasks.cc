#include "src/renderer/renderer_tasks.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "src/clock.h"

namespace cefsim {
namespace {

struct Queued {
  Clock::time_point due;
  CefRefPtr<CefTask> task;
};

struct RendererQueue {
  std::mutex mutex;
  bool open = false;
  std::thread::id thread;
  std::deque<Queued> tasks;  // in the order posted
};

RendererQueue& Queue() {
  static RendererQueue queue;
  return queue;
}

// The first due task, taken out of the queue; null when none is due.
CefRefPtr<CefTask> TakeDue() {
  RendererQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  const Clock::time_point now = Clock::Now();
  for (auto it = queue.tasks.begin(); it != queue.tasks.end(); ++it) {
    if (it->due <= now) {
      CefRefPtr<CefTask> task = std::move(it->task);
      queue.tasks.erase(it);
      return task;
    }
  }
  return nullptr;
}

}  // namespace

void BeginRendererThread() {
  RendererQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.open = true;
  queue.thread = std::this_thread::get_id();
}

void EndRendererThread() {
  std::deque<Queued> dropped;
  {
    RendererQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.open = false;
    queue.thread = std::thread::id();
    dropped.swap(queue.tasks);
  }
  // Released outside the lock: a task's destructor may post again.
}

bool OnRendererThread() {
  RendererQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  return queue.open && queue.thread == std::this_thread::get_id();
}

bool PostRendererTask(CefRefPtr<CefTask> task, int64_t delay_ms) {
  if (!task)
    return false;
  RendererQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  if (!queue.open)
    return false;
  queue.tasks.push_back(
      Queued{Clock::Now() + std::chrono::milliseconds(delay_ms > 0 ? delay_ms : 0), task});
  return true;
}

void RunRendererTasks() {
  if (!OnRendererThread())
    return;
  while (CefRefPtr<CefTask> task = TakeDue())
    task->Execute();
}

}  // namespace cefsim
