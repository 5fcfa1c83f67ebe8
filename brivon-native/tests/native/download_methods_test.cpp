// What the download-update path keeps between updates: looked up once, renewed for a handler of
// another class, and let go of at shutdown so that a later engine looks everything up again.
#include <gtest/gtest.h>

#include <string>

#include "handlers/download_item_methods.h"
#include "jni/registry.h"
#include "fake_jni_env.h"

namespace {

using brivon_test::FakeEnv;

class DownloadMethods : public testing::Test {
 protected:
  DownloadMethods() {
    FakeEnv::classes[handler()] = reinterpret_cast<jclass>(&handler_class_);
    FakeEnv::classes[other()] = reinterpret_cast<jclass>(&other_class_);
  }
  void TearDown() override { Shutdown(); }

  // What shutdown does with the registry and the kept methods.
  void Shutdown() {
    brivon::ReleaseHandlers(&fake_.env);
    brivon::ForgetDownloadMethods(&fake_.env);
  }
  // An update to the registered handler; the ids it used.
  brivon::DownloadItemMethods Update(jobject registered) {
    brivon::DownloadItemMethods methods;
    EXPECT_TRUE(brivon::ResolveDownloadMethods(&fake_.env, registered, &methods));
    return methods;
  }

  FakeEnv fake_;
  char handler_ = 0;
  char other_ = 0;
  char handler_class_ = 0;
  char other_class_ = 0;
  jobject handler() { return reinterpret_cast<jobject>(&handler_); }
  jobject other() { return reinterpret_cast<jobject>(&other_); }
};

TEST_F(DownloadMethods, LookedUpOnceRenewedForAnotherClassAndForgottenAtShutdown) {
  for (int engine = 0; engine < 2; ++engine) {
    SCOPED_TRACE(engine == 0 ? "first engine" : "engine after shutdown");
    FakeEnv::lookups.clear();
    brivon::SetHandler(&fake_.env, brivon::HandlerSlot::kDownload, handler());
    const brivon::DownloadItemMethods first = Update(handler());
    EXPECT_EQ(FakeEnv::lookups.size(), 9u) << "constructor, seven setters, onDownloadUpdated";
    EXPECT_EQ(first.item_class, brivon::GetDownloadItemClass());
    EXPECT_EQ(FakeEnv::weaks.size(), 1u);

    const brivon::DownloadItemMethods again = Update(handler());
    EXPECT_EQ(FakeEnv::lookups.size(), 9u) << "the same class: nothing looked up again";
    EXPECT_EQ(again.set_state, first.set_state);
    EXPECT_EQ(again.on_download_updated, first.on_download_updated);

    const brivon::DownloadItemMethods renewed = Update(other());
    EXPECT_EQ(FakeEnv::LookupsOf("onDownloadUpdated"), 2u);
    EXPECT_EQ(FakeEnv::lookups.back(),
              std::to_string(reinterpret_cast<uintptr_t>(&other_class_)) + " onDownloadUpdated");
    EXPECT_NE(renewed.on_download_updated, first.on_download_updated);
    EXPECT_EQ(renewed.set_state, first.set_state) << "the DownloadItem ids stay";
    EXPECT_EQ(FakeEnv::weaks.size(), 1u) << "the first class's weak reference is freed";

    Shutdown();
    EXPECT_TRUE(FakeEnv::weaks.empty()) << "shutdown frees the weak reference";
    EXPECT_TRUE(FakeEnv::globals.empty());
  }
}

TEST_F(DownloadMethods, WithoutTheDownloadItemClassNothingIsLookedUpOrKept) {
  brivon::DownloadItemMethods methods;
  EXPECT_FALSE(brivon::ResolveDownloadMethods(&fake_.env, handler(), &methods));
  EXPECT_TRUE(FakeEnv::lookups.empty());
  EXPECT_TRUE(FakeEnv::weaks.empty());
}

}  // namespace
