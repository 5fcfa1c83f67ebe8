// The direct buffers handed to onPaint: one kept per engine memory and reset to a fresh
// buffer's state before each paint, a fresh one for a paint nested in another over the same
// memory, room made by the least recently used, and every paint its own buffer when the
// virtual machine's buffers lack the fields a reset needs. A real JVM does not show which
// buffers are kept, so a fake environment keeps the books.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_jni_env.h"
#include "jni_function.h"
#include "osr/paint_buffers.h"

namespace {

using brivon::PaintBuffer;
using brivon_test::FakeEnv;
using brivon_test::JniFunction;

// The buffer fields the bridge resets, in the order of their field ids.
const char* const kFieldNames[] = {"mark", "position", "limit", "bigEndian", "nativeByteOrder"};

struct BufferEnv : FakeEnv {
  // The memory of each buffer made, in order.
  static inline std::vector<std::pair<const void*, jlong>> made;
  // Each buffer object's fields by name.
  static inline std::map<jobject, std::map<std::string, int>> state;
  // Buffers made and not yet deleted as local references.
  static inline std::set<jobject> locals;
  static inline std::set<std::string> missing_fields;

  BufferEnv() {
    functions.NewDirectByteBuffer = JniFunction([](JNIEnv*, void* address, jlong capacity) -> jobject {
      made.emplace_back(address, capacity);
      const jobject buffer = reinterpret_cast<jobject>(next_ref += 8);
      state[buffer] = {{"mark", -1}, {"position", 0}, {"limit", static_cast<int>(capacity)},
                       {"bigEndian", 1}, {"nativeByteOrder", 0}};
      locals.insert(buffer);
      return buffer;
    });
    functions.DeleteLocalRef = JniFunction([](JNIEnv*, jobject ref) { locals.erase(ref); });
    functions.ExceptionClear = JniFunction([](JNIEnv*) {});
    functions.GetFieldID = JniFunction([](JNIEnv*, jclass, const char* name, const char*) -> jfieldID {
      if (missing_fields.count(name) != 0) return nullptr;
      for (const char* const& known : kFieldNames) {
        if (std::string(known) == name) return reinterpret_cast<jfieldID>(const_cast<char**>(&known));
      }
      return nullptr;
    });
    functions.GetBooleanField = JniFunction([](JNIEnv*, jobject object, jfieldID field) -> jboolean {
      return static_cast<jboolean>(state.at(Target(object)).at(Name(field)));
    });
    functions.SetIntField = JniFunction([](JNIEnv*, jobject object, jfieldID field, jint value) {
      state.at(Target(object)).at(Name(field)) = value;
    });
    functions.SetBooleanField = JniFunction([](JNIEnv*, jobject object, jfieldID field, jboolean value) {
      state.at(Target(object)).at(Name(field)) = value;
    });
    made.clear();
    state.clear();
    locals.clear();
    missing_fields.clear();
  }

  static std::string Name(jfieldID field) { return *reinterpret_cast<const char* const*>(field); }
  // What Java leaves behind after reading a paint its own way.
  static void Disturb(jobject buffer) {
    state.at(Target(buffer)) = {{"mark", 8}, {"position", 16}, {"limit", 100}, {"bigEndian", 0},
                                {"nativeByteOrder", 1}};
  }
  static std::map<std::string, int> Fresh(int capacity) {
    return {{"mark", -1}, {"position", 0}, {"limit", capacity}, {"bigEndian", 1}, {"nativeByteOrder", 0}};
  }
};

class PaintBuffers : public testing::Test {
 protected:
  void TearDown() override {
    brivon::ForgetPaintBuffers(env());
    EXPECT_TRUE(FakeEnv::globals.empty()) << "shutdown lets every kept buffer go";
    EXPECT_TRUE(BufferEnv::locals.empty()) << "no buffer made for one paint outlives it";
  }
  JNIEnv* env() { return &fake_.env; }
  // One paint: the buffer it hands Java, which Java then disturbs.
  jobject Paint(const void* memory, jlong capacity) {
    PaintBuffer buffer(env(), memory, capacity);
    EXPECT_NE(buffer.get(), nullptr);
    EXPECT_EQ(BufferEnv::state.at(FakeEnv::Target(buffer.get())), BufferEnv::Fresh(static_cast<int>(capacity)))
        << "Java gets it as fresh";
    BufferEnv::Disturb(buffer.get());
    return buffer.get();
  }

  BufferEnv fake_;
  char view_[4] = {};
  char popup_[4] = {};
};

TEST_F(PaintBuffers, OneBufferPerMemoryResetBeforeEachPaint) {
  const jobject first = Paint(view_, 4800);
  EXPECT_EQ(Paint(view_, 4800), first);
  EXPECT_EQ(Paint(view_, 4800), first);
  EXPECT_EQ(BufferEnv::made.size(), 1u);

  EXPECT_NE(Paint(popup_, 400), first) << "other memory";
  EXPECT_NE(Paint(view_, 800), first) << "the same address with another size";
  EXPECT_EQ(BufferEnv::made.size(), 3u);
  EXPECT_EQ(Paint(view_, 4800), first) << "each kept beside the others";
  EXPECT_EQ(FakeEnv::globals.size(), 3u);
}

TEST_F(PaintBuffers, APaintInsideAnotherOverTheSameMemoryHasABufferOfItsOwn) {
  Paint(view_, 4800);
  {
    PaintBuffer outer(env(), view_, 4800);
    BufferEnv::Disturb(outer.get());
    const std::map<std::string, int> outer_state = BufferEnv::state.at(FakeEnv::Target(outer.get()));
    {
      PaintBuffer inner(env(), view_, 4800);
      EXPECT_NE(inner.get(), outer.get());
      EXPECT_EQ(BufferEnv::state.at(inner.get()), BufferEnv::Fresh(4800));
      EXPECT_EQ(BufferEnv::locals.count(inner.get()), 1u) << "made for this paint alone";
    }
    EXPECT_TRUE(BufferEnv::locals.empty()) << "and deleted with it";
    EXPECT_EQ(BufferEnv::state.at(FakeEnv::Target(outer.get())), outer_state)
        << "the outer paint's buffer is as its handler left it";
  }
  const size_t made = BufferEnv::made.size();
  Paint(view_, 4800);
  EXPECT_EQ(BufferEnv::made.size(), made) << "the kept buffer serves the next paint";
}

TEST_F(PaintBuffers, TheLeastRecentlyUsedMakesRoom) {
  char memories[9] = {};
  std::vector<jobject> kept;
  for (int i = 0; i < 8; ++i) kept.push_back(Paint(&memories[i], 64));
  EXPECT_EQ(Paint(&memories[0], 64), kept[0]) << "memory 1 is now the least recently used";
  Paint(&memories[8], 64);
  EXPECT_EQ(FakeEnv::globals.size(), 8u);
  EXPECT_EQ(FakeEnv::globals.count(kept[1]), 0u) << "memory 1's buffer was let go";
  EXPECT_EQ(Paint(&memories[0], 64), kept[0]);
  const size_t made = BufferEnv::made.size();
  EXPECT_NE(Paint(&memories[1], 64), kept[1]);
  EXPECT_EQ(BufferEnv::made.size(), made + 1);
}

TEST_F(PaintBuffers, WithoutTheFieldsEveryPaintHasItsOwnBuffer) {
  for (const char* field : kFieldNames) {
    SCOPED_TRACE(field);
    brivon::ForgetPaintBuffers(env());
    BufferEnv::missing_fields = {field};
    BufferEnv::made.clear();
    Paint(view_, 4800);
    Paint(view_, 4800);
    EXPECT_EQ(BufferEnv::made.size(), 2u);
    EXPECT_TRUE(FakeEnv::globals.empty());
    EXPECT_TRUE(BufferEnv::locals.empty());
  }
}

TEST_F(PaintBuffers, ShutdownLetsGoAndTheNextEngineKeepsAfresh) {
  const jobject first = Paint(view_, 4800);
  brivon::ForgetPaintBuffers(env());
  EXPECT_TRUE(FakeEnv::globals.empty());
  EXPECT_NE(Paint(view_, 4800), first);
  EXPECT_EQ(Paint(view_, 4800), Paint(view_, 4800));
  EXPECT_EQ(BufferEnv::made.size(), 2u);
}

}  // namespace
