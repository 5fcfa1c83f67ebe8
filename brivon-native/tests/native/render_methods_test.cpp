// What the paint, popup and cursor callbacks keep between calls: each method's id, looked up
// once per handler class, looked up again for a handler of another class, and let go of at
// shutdown so that a later engine looks everything up again.
#include <gtest/gtest.h>

#include <string>

#include "fake_jni_env.h"
#include "handlers/render_methods.h"

namespace {

using brivon::KeptRenderMethod;
using brivon::RenderMethod;
using brivon_test::FakeEnv;

class RenderMethods : public testing::Test {
 protected:
  RenderMethods() {
    FakeEnv::classes[handler()] = reinterpret_cast<jclass>(&handler_class_);
    FakeEnv::classes[same_class()] = reinterpret_cast<jclass>(&handler_class_);
    FakeEnv::classes[other()] = reinterpret_cast<jclass>(&other_class_);
  }
  void TearDown() override { brivon::ForgetRenderMethods(&fake_.env); }

  jmethodID Id(RenderMethod method, jobject on) {
    return KeptRenderMethod(method).IdFor(&fake_.env, on);
  }
  static std::string Lookup(const char& cls, const char* name) {
    return std::to_string(reinterpret_cast<uintptr_t>(&cls)) + " " + name;
  }

  FakeEnv fake_;
  char handler_ = 0;
  char same_class_ = 0;
  char other_ = 0;
  char handler_class_ = 0;
  char other_class_ = 0;
  jobject handler() { return reinterpret_cast<jobject>(&handler_); }
  jobject same_class() { return reinterpret_cast<jobject>(&same_class_); }
  jobject other() { return reinterpret_cast<jobject>(&other_); }
};

TEST_F(RenderMethods, KeptPerClassRenewedForAnotherClassAndForgottenAtShutdown) {
  const struct {
    RenderMethod method;
    const char* name;
  } kMethods[] = {{RenderMethod::kPaint, "onPaint"},
                  {RenderMethod::kPopupShow, "onPopupShow"},
                  {RenderMethod::kCursorChange, "onCursorChange"}};
  for (int engine = 0; engine < 2; ++engine) {
    SCOPED_TRACE(engine == 0 ? "first engine" : "engine after shutdown");
    for (const auto& m : kMethods) {
      SCOPED_TRACE(m.name);
      FakeEnv::lookups.clear();
      const jmethodID first = Id(m.method, handler());
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(Id(m.method, handler()), first);
      EXPECT_EQ(Id(m.method, same_class()), first) << "another handler of the same class";
      EXPECT_EQ(FakeEnv::lookups, std::vector<std::string>{Lookup(handler_class_, m.name)});

      const jmethodID renewed = Id(m.method, other());
      EXPECT_NE(renewed, first);
      EXPECT_EQ(FakeEnv::lookups.back(), Lookup(other_class_, m.name));
      const jmethodID back = Id(m.method, handler());
      EXPECT_NE(back, renewed) << "the first class again: its id is looked up again";
      EXPECT_EQ(FakeEnv::lookups.size(), 3u);
    }
    EXPECT_EQ(FakeEnv::weaks.size(), 3u) << "one weak class reference per method, no more";
    brivon::ForgetRenderMethods(&fake_.env);
    EXPECT_TRUE(FakeEnv::weaks.empty()) << "shutdown frees the weak references";
  }
}

TEST_F(RenderMethods, AClassWithoutTheMethodLeavesTheKeptIdOfTheLastClass) {
  const jmethodID kept = Id(RenderMethod::kPaint, handler());
  ASSERT_NE(kept, nullptr);
  FakeEnv::missing.insert("onPaint");
  EXPECT_EQ(Id(RenderMethod::kPaint, other()), nullptr);
  EXPECT_EQ(FakeEnv::weaks.size(), 1u) << "nothing kept for the class without the method";
  EXPECT_EQ(Id(RenderMethod::kPaint, handler()), kept) << "no lookup needed for the kept class";
  EXPECT_EQ(FakeEnv::lookups.size(), 2u);
}

}  // namespace
