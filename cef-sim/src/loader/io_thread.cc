#include "src/loader/io_thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace cefsim {
namespace {

struct IoQueue {
  std::mutex mutex;
  std::condition_variable work;
  std::deque<std::function<void()>> jobs;
  std::thread::id thread_id;
  bool started = false;
};

// Never destroyed, as the rest of the engine's state: the thread may be running client code
// when the process exits.
IoQueue& Queue() {
  static IoQueue& queue = *new IoQueue();
  return queue;
}

void IoLoop() {
  IoQueue& queue = Queue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  while (true) {
    queue.work.wait(lock, [&] { return !queue.jobs.empty(); });
    std::function<void()> job = std::move(queue.jobs.front());
    queue.jobs.pop_front();
    lock.unlock();
    job();
    // What the work held goes here too, on this thread.
    job = nullptr;
    lock.lock();
  }
}

}  // namespace

void PostToIo(std::function<void()> work) {
  IoQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.jobs.push_back(std::move(work));
  if (!queue.started) {
    queue.started = true;
    std::thread thread(IoLoop);
    queue.thread_id = thread.get_id();
    thread.detach();
  }
  queue.work.notify_one();
}

bool OnIoThread() {
  IoQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  return queue.started && queue.thread_id == std::this_thread::get_id();
}

bool AwaitIo(int timeout_ms) {
  if (OnIoThread())
    return false;
  struct Marker {
    std::mutex mutex;
    std::condition_variable reached;
    bool done = false;
  };
  auto marker = std::make_shared<Marker>();
  PostToIo([marker] {
    std::lock_guard<std::mutex> lock(marker->mutex);
    marker->done = true;
    marker->reached.notify_all();
  });
  std::unique_lock<std::mutex> lock(marker->mutex);
  return marker->reached.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [&] { return marker->done; });
}

}  // namespace cefsim
