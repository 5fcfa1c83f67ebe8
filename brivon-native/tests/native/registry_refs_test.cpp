// How many global references the handler registry holds. A real JVM does not show its count
// of global references, so a fake environment keeps the books.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "jni/registry.h"
#include "jni_function.h"

namespace {

struct FakeEnv {
  JNINativeInterface_ functions{};
  JNIEnv env{};
  // Live global references and the object each one refers to, and their guard: readers on
  // other threads use them too.
  static inline std::map<jobject, jobject> globals;
  static inline std::recursive_mutex guard;
  // Uses of a global reference that was not live at the time.
  static inline std::atomic<int> dead_uses{0};
  static inline uintptr_t next_ref = 0x1000;
  static inline int find_class_calls = 0;
  static inline char download_item_class = 0;

  FakeEnv() {
    functions.FindClass = brivon_test::JniFunction([](JNIEnv*, const char*) -> jclass {
      ++find_class_calls;
      return reinterpret_cast<jclass>(&download_item_class);
    });
    functions.NewGlobalRef = brivon_test::JniFunction([](JNIEnv*, jobject object) -> jobject {
      std::lock_guard<std::recursive_mutex> lock(guard);
      jobject ref = reinterpret_cast<jobject>(next_ref += 8);
      globals[ref] = object;
      return ref;
    });
    functions.DeleteGlobalRef = brivon_test::JniFunction([](JNIEnv*, jobject ref) {
      std::lock_guard<std::recursive_mutex> lock(guard);
      globals.erase(ref);
    });
    // A local reference is the object itself; making one from a dead global is counted.
    functions.NewLocalRef = brivon_test::JniFunction([](JNIEnv*, jobject ref) -> jobject {
      std::lock_guard<std::recursive_mutex> lock(guard);
      auto global = globals.find(ref);
      if (global == globals.end()) {
        ++dead_uses;
        return nullptr;
      }
      return global->second;
    });
    functions.DeleteLocalRef = brivon_test::JniFunction([](JNIEnv*, jobject) {});
    functions.ExceptionCheck = brivon_test::JniFunction([](JNIEnv*) -> jboolean { return JNI_FALSE; });
    env.functions = &functions;
    globals.clear();
    find_class_calls = 0;
    dead_uses = 0;
  }

  // What a live global reference refers to; null for a dead one.
  static jobject Target(jobject ref) {
    std::lock_guard<std::recursive_mutex> lock(guard);
    auto global = globals.find(ref);
    return global != globals.end() ? global->second : nullptr;
  }

  static int LiveTo(const void* object) {
    std::lock_guard<std::recursive_mutex> lock(guard);
    int count = 0;
    for (const auto& entry : globals) count += entry.second == object;
    return count;
  }
};

class RegistryRefs : public testing::Test {
 protected:
  void TearDown() override {
    brivon::ReleaseHandlers(&fake_.env);
    EXPECT_TRUE(FakeEnv::globals.empty()) << "shutdown leaves no global reference";
  }
  FakeEnv fake_;
  char first_ = 0;
  char second_ = 0;
  jobject first() { return reinterpret_cast<jobject>(&first_); }
  jobject second() { return reinterpret_cast<jobject>(&second_); }
  JNIEnv* env() { return &fake_.env; }
};

using brivon::HandlerLease;
using brivon::HandlerSlot;

TEST_F(RegistryRefs, ReplacingAHandlerReleasesTheOldOne) {
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kLoad, first());
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kLoad, second());
  EXPECT_EQ(FakeEnv::LiveTo(first()), 0);
  EXPECT_EQ(FakeEnv::LiveTo(second()), 1);
  EXPECT_EQ(FakeEnv::globals.begin()->first, brivon::GetHandler(brivon::HandlerSlot::kLoad));
}

TEST_F(RegistryRefs, NullEmptiesTheSlot) {
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kRender, first());
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kRender, nullptr);
  EXPECT_TRUE(FakeEnv::globals.empty());
  EXPECT_EQ(brivon::GetHandler(brivon::HandlerSlot::kRender), nullptr);
}

TEST_F(RegistryRefs, DownloadHandlerTwiceKeepsOneClassReference) {
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kDownload, first());
  brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kDownload, second());
  EXPECT_EQ(FakeEnv::find_class_calls, 2);
  EXPECT_EQ(FakeEnv::LiveTo(&FakeEnv::download_item_class), 1);
  EXPECT_EQ(FakeEnv::LiveTo(second()), 1);
  EXPECT_EQ(FakeEnv::globals.size(), 2u);
  EXPECT_NE(brivon::GetDownloadItemClass(), nullptr);
}

TEST_F(RegistryRefs, EverySlotIsReleased) {
  for (int slot = 0; slot < 9; ++slot) {
    brivon::SetHandler(&fake_.env, static_cast<brivon::HandlerSlot>(slot), first());
  }
  EXPECT_EQ(FakeEnv::globals.size(), 10u) << "nine handlers and the DownloadItem class";
  // TearDown releases them all and checks that none is left.
}

// A handler may replace itself from inside its own call: the replacement does not wait for the
// call, and the old handler lives until the last reader that may hold it has left.
TEST_F(RegistryRefs, AHandlerReplacedWhileLeasedLivesUntilTheLastReaderLeaves) {
  brivon::SetHandler(env(), HandlerSlot::kRender, first());
  {
    HandlerLease outer(env(), HandlerSlot::kRender);
    EXPECT_EQ(FakeEnv::Target(outer.get()), first());
    {
      HandlerLease inner(env(), HandlerSlot::kRender);
      brivon::SetHandler(env(), HandlerSlot::kRender, second());
      EXPECT_EQ(FakeEnv::LiveTo(first()), 1) << "two leases hold it";
      HandlerLease later(env(), HandlerSlot::kRender);
      EXPECT_EQ(FakeEnv::Target(later.get()), second()) << "a lease taken after finds the new one";
    }
    EXPECT_EQ(FakeEnv::LiveTo(first()), 1) << "the outer lease still holds it";
    EXPECT_EQ(FakeEnv::Target(outer.get()), first());
  }
  EXPECT_EQ(FakeEnv::LiveTo(first()), 0) << "let go with the last lease";
  EXPECT_EQ(FakeEnv::LiveTo(second()), 1);

  // Emptied from inside a lease, as a shutdown from inside a callback does.
  {
    HandlerLease lease(env(), HandlerSlot::kRender);
    brivon::ReleaseHandlers(env());
    EXPECT_EQ(FakeEnv::LiveTo(second()), 1);
    EXPECT_EQ(HandlerLease(env(), HandlerSlot::kRender).get(), nullptr);
  }
  EXPECT_EQ(FakeEnv::LiveTo(second()), 0);
}

TEST_F(RegistryRefs, EveryRegistrationHasAGenerationOfItsOwn) {
  const auto generation = [this] {
    uint64_t g = 1;
    const jobject local = brivon::NewHandlerRef(env(), HandlerSlot::kLoad, &g);
    EXPECT_EQ(g, HandlerLease(env(), HandlerSlot::kLoad).generation());
    return local != nullptr ? g : ~uint64_t{0};
  };
  std::set<uint64_t> seen;
  for (jobject handler : {first(), first(), second(), first()}) {
    brivon::SetHandler(env(), HandlerSlot::kLoad, handler);
    const uint64_t g = generation();
    EXPECT_NE(g, 0u);
    EXPECT_EQ(generation(), g) << "the same registration reads the same";
    EXPECT_TRUE(seen.insert(g).second) << "registering the same object again is a new registration";
  }
}

// Readers on two threads, with leases and with local references, while a third thread keeps
// replacing the handler: no reader ever uses a deleted reference, and in the end only the last
// handler is held.
TEST_F(RegistryRefs, ReadersNeverMeetADeletedReferenceWhileAnotherThreadReplaces) {
  constexpr int kReplacements = 20000;
  std::atomic<bool> done{false};
  std::atomic<int> dead_leases{0};
  const auto read = [&](bool lease) {
    while (!done.load()) {
      if (lease) {
        HandlerLease held(env(), HandlerSlot::kRender);
        std::this_thread::yield();
        if (held.get() != nullptr && FakeEnv::Target(held.get()) == nullptr) ++dead_leases;
      } else {
        brivon::NewHandlerRef(env(), HandlerSlot::kRender);
      }
    }
  };
  std::thread leasing(read, true);
  std::thread copying(read, false);
  for (int i = 0; i < kReplacements; ++i)
    brivon::SetHandler(env(), HandlerSlot::kRender, i % 2 == 0 ? first() : second());
  done = true;
  leasing.join();
  copying.join();
  EXPECT_EQ(dead_leases.load(), 0);
  EXPECT_EQ(FakeEnv::dead_uses.load(), 0);
  EXPECT_EQ(FakeEnv::LiveTo(first()), 0) << "every replaced handler was let go";
  EXPECT_EQ(FakeEnv::LiveTo(second()), 1);
}

}  // namespace
