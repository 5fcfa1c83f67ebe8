// The attach-once scheme on real threads, against a fake JavaVM that keeps track of which
// threads it knows: a thread the bridge attached is detached once, as it ends, on that thread;
// the pumping thread and threads Java attached itself are never detached by the bridge.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#endif

#include "jni/jvm.h"
#include "jni/thread_env.h"
#include "jni_function.h"

namespace {

using ThreadId = long;

ThreadId CurrentThreadId() {
#ifdef _WIN32
  return static_cast<ThreadId>(GetCurrentThreadId());
#else
  return static_cast<ThreadId>(syscall(SYS_gettid));
#endif
}

// Runs the body on a new system thread and waits, bounded, for the thread's end (its exit hooks
// included).
#ifdef _WIN32
DWORD WINAPI RunBody(LPVOID body) {
  reinterpret_cast<void (*)()>(body)();
  return 0;
}
#endif

bool RunOnNewThread(void (*body)()) {
#ifdef _WIN32
  HANDLE thread = CreateThread(nullptr, 0, &RunBody, reinterpret_cast<LPVOID>(body), 0, nullptr);
  if (thread == nullptr) return false;
  const bool ended = WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
#else
  std::thread(body).join();
  return true;
#endif
}

// No thread-local state: the detach arrives from a thread's exit hook, when the thread's own
// storage may be gone already.
class FakeVm {
 public:
  FakeVm() {
    functions_.GetEnv = brivon_test::JniFunction([](JavaVM*, void** env, jint) -> jint {
      const bool known = instance_->knows(CurrentThreadId());
      *env = known ? &instance_->env_ : nullptr;
      return known ? JNI_OK : JNI_EDETACHED;
    });
    functions_.AttachCurrentThreadAsDaemon = brivon_test::JniFunction([](JavaVM*, void** env, void*) -> jint {
      std::lock_guard<std::mutex> lock(instance_->mutex_);
      instance_->attached_.push_back(CurrentThreadId());
      instance_->known_.insert(CurrentThreadId());
      *env = &instance_->env_;
      return JNI_OK;
    });
    functions_.AttachCurrentThread = functions_.AttachCurrentThreadAsDaemon;
    functions_.DetachCurrentThread = brivon_test::JniFunction([](JavaVM*) -> jint {
      std::lock_guard<std::mutex> lock(instance_->mutex_);
      instance_->detached_.push_back(CurrentThreadId());
      instance_->known_.erase(CurrentThreadId());
      return JNI_OK;
    });
    vm_.functions = &functions_;
    instance_ = this;
    brivon::SetJavaVm(&vm_);
  }
  ~FakeVm() {
    brivon::SetJavaVm(nullptr);
    instance_ = nullptr;
  }

  // The calling thread as Java's own: the pumping thread, or one Java attached itself.
  void javaKnowsCurrentThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    known_.insert(CurrentThreadId());
  }
  bool knows(ThreadId thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    return known_.count(thread) != 0;
  }
  std::vector<ThreadId> attached() {
    std::lock_guard<std::mutex> lock(mutex_);
    return attached_;
  }
  std::vector<ThreadId> detached() {
    std::lock_guard<std::mutex> lock(mutex_);
    return detached_;
  }

  static inline FakeVm* instance_ = nullptr;

 private:
  JNIInvokeInterface_ functions_{};
  JavaVM vm_{};
  JNIEnv env_{};
  std::mutex mutex_;
  std::set<ThreadId> known_;
  std::vector<ThreadId> attached_;
  std::vector<ThreadId> detached_;
};

// Threads ended before the current one started (the system may reuse their ids).
size_t g_threads_before = 0;

// What a callback on an engine thread does, three times over, as a loader thread's requests do.
void CallJavaThreeTimes() {
  for (int call = 0; call < 3; ++call) {
    brivon::ThreadEnv env;
    EXPECT_NE(env.env(), nullptr) << "call " << call;
    EXPECT_TRUE(env.attached_here()) << "call " << call;
  }
  const std::vector<ThreadId> attached = FakeVm::instance_->attached();
  ASSERT_EQ(attached.size(), g_threads_before + 1) << "attached once";
  EXPECT_EQ(attached.back(), CurrentThreadId());
  EXPECT_EQ(FakeVm::instance_->detached().size(), g_threads_before) << "still attached while it runs";
}

TEST(ThreadEnvOnRealThreads, EngineThreadsAreAttachedOnceAndDetachedOnceAsTheyEnd) {
  FakeVm vm;
  for (g_threads_before = 0; g_threads_before < 3; ++g_threads_before) {
    ASSERT_TRUE(RunOnNewThread(&CallJavaThreeTimes));
    const std::vector<ThreadId> attached = vm.attached();
    ASSERT_EQ(attached.size(), g_threads_before + 1);
    EXPECT_EQ(vm.detached(), attached) << "each ended thread detached exactly once, by itself";
  }
}

TEST(ThreadEnvOnRealThreads, PumpingThreadAndThreadsJavaAttachedAreNeverDetached) {
  FakeVm vm;
  vm.javaKnowsCurrentThread();  // this thread plays the pumping thread
  {
    brivon::ThreadEnv env;
    EXPECT_NE(env.env(), nullptr);
    EXPECT_FALSE(env.attached_here());
  }
  ASSERT_TRUE(RunOnNewThread([] {
    FakeVm::instance_->javaKnowsCurrentThread();  // attached by Java before it called the bridge
    for (int call = 0; call < 2; ++call) {
      brivon::ThreadEnv env;
      EXPECT_NE(env.env(), nullptr);
      EXPECT_FALSE(env.attached_here());
    }
  }));
  EXPECT_TRUE(vm.attached().empty());
  EXPECT_TRUE(vm.detached().empty()) << "the bridge detached a thread it did not attach";
}

}  // namespace
