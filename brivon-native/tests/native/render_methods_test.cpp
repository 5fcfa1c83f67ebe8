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

  jmethodID Id(RenderMethod method, jobject on, uint64_t generation = 0) {
    return KeptRenderMethod(method).IdFor(&fake_.env, on, generation);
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

// With the registration known, the handler of the registration seen last is not asked its class
// again; any other registration is, and a class change still looks the method up.
TEST_F(RenderMethods, TheSameRegistrationIsNotAskedItsClassAgain) {
  const struct {
    const char* what;
    jobject handler;
    uint64_t generation;
    int class_queries;
    size_t lookups;
  } kCalls[] = {
      {"first registration", handler(), 2, 1, 1},
      {"the same registration", handler(), 2, 1, 1},
      {"the same again", handler(), 2, 1, 1},
      {"a new registration of the same class", same_class(), 4, 2, 1},
      {"that one again", same_class(), 4, 2, 1},
      {"a registration of another class", other(), 6, 3, 2},
      {"registration unknown (a replacement overlapped)", other(), 0, 4, 2},
      {"registration unknown again", other(), 0, 5, 2},
      {"the first class again, newly registered", handler(), 8, 6, 3},
  };
  for (const auto& call : kCalls) {
    SCOPED_TRACE(call.what);
    EXPECT_NE(Id(RenderMethod::kPaint, call.handler, call.generation), nullptr);
    EXPECT_EQ(FakeEnv::class_queries, call.class_queries);
    EXPECT_EQ(FakeEnv::lookups.size(), call.lookups);
  }
}

}  // namespace
