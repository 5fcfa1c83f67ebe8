#include "osr/paint_buffers.h"

#include <array>
#include <cstdint>

namespace brivon {

// One kept buffer: a global reference, the memory it lies over, and when it was last handed out.
struct KeptBuffer {
  const void* address = nullptr;
  jlong capacity = 0;
  jobject buffer = nullptr;
  bool busy = false;
  uint64_t last_use = 0;
};

namespace {

// A view and its popup each paint from their own memory; this is enough for several browsers
// painting in turn. Past it, the least recently used buffer makes room.
constexpr size_t kKeptBuffers = 8;

// What a buffer's state is made of. java.nio has kept these fields under these names since
// direct buffers came (Java 1.4); a virtual machine without them gets a fresh buffer per paint.
struct StateFields {
  bool looked_up = false;
  bool usable = false;
  jfieldID mark = nullptr;
  jfieldID position = nullptr;
  jfieldID limit = nullptr;
  jfieldID big_endian = nullptr;
  jfieldID native_order = nullptr;
  // A fresh buffer's byte-order fields, as the virtual machine sets them.
  jboolean fresh_big_endian = JNI_TRUE;
  jboolean fresh_native_order = JNI_FALSE;
};

std::array<KeptBuffer, kKeptBuffers> g_kept;
StateFields g_fields;
uint64_t g_uses = 0;

jfieldID FieldOf(JNIEnv* env, const char* class_name, const char* name, const char* type) {
  const jclass cls = env->FindClass(class_name);
  if (cls == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  const jfieldID field = env->GetFieldID(cls, name, type);
  env->DeleteLocalRef(cls);
  if (field == nullptr) env->ExceptionClear();
  return field;
}

// Looks the fields up once, reading the byte order off `fresh`, a buffer just made. Called
// with no exception pending; leaves none.
void LookUpFields(JNIEnv* env, jobject fresh) {
  StateFields& f = g_fields;
  f.looked_up = true;
  f.mark = FieldOf(env, "java/nio/Buffer", "mark", "I");
  f.position = FieldOf(env, "java/nio/Buffer", "position", "I");
  f.limit = FieldOf(env, "java/nio/Buffer", "limit", "I");
  f.big_endian = FieldOf(env, "java/nio/ByteBuffer", "bigEndian", "Z");
  f.native_order = FieldOf(env, "java/nio/ByteBuffer", "nativeByteOrder", "Z");
  f.usable = f.mark && f.position && f.limit && f.big_endian && f.native_order;
  if (!f.usable) return;
  f.fresh_big_endian = env->GetBooleanField(fresh, f.big_endian);
  f.fresh_native_order = env->GetBooleanField(fresh, f.native_order);
}

// Each field costs a JNI call; the byte order, which few handlers change, is read first and
// written only when changed (its two fields change together).
void ResetState(JNIEnv* env, jobject buffer, jlong capacity) {
  const StateFields& f = g_fields;
  env->SetIntField(buffer, f.position, 0);
  env->SetIntField(buffer, f.limit, static_cast<jint>(capacity));
  env->SetIntField(buffer, f.mark, -1);
  if (env->GetBooleanField(buffer, f.big_endian) != f.fresh_big_endian) {
    env->SetBooleanField(buffer, f.big_endian, f.fresh_big_endian);
    env->SetBooleanField(buffer, f.native_order, f.fresh_native_order);
  }
}

KeptBuffer* KeptFor(const void* address, jlong capacity) {
  for (KeptBuffer& kept : g_kept) {
    if (kept.buffer != nullptr && kept.address == address && kept.capacity == capacity)
      return &kept;
  }
  return nullptr;
}

// The entry to keep a new buffer in: an empty one, else the least recently used that is not
// handed out; null when every one is.
KeptBuffer* RoomToKeep() {
  KeptBuffer* room = nullptr;
  for (KeptBuffer& kept : g_kept) {
    if (kept.busy) continue;
    if (kept.buffer == nullptr) return &kept;
    if (room == nullptr || kept.last_use < room->last_use) room = &kept;
  }
  return room;
}

}  // namespace

PaintBuffer::PaintBuffer(JNIEnv* env, const void* address, jlong capacity) : env_(env) {
  KeptBuffer* kept = KeptFor(address, capacity);
  if (kept != nullptr && !kept->busy) {
    ResetState(env, kept->buffer, capacity);
  } else {
    // The engine's memory is only read by Java; the buffer API has no const.
    const jobject fresh = env->NewDirectByteBuffer(const_cast<void*>(address), capacity);
    if (fresh == nullptr) return;
    if (!g_fields.looked_up) LookUpFields(env, fresh);
    // A buffer still in use further up the stack is left to that paint.
    kept = kept == nullptr && g_fields.usable ? RoomToKeep() : nullptr;
    const jobject global = kept != nullptr ? env->NewGlobalRef(fresh) : nullptr;
    if (global == nullptr) {
      // Not kept: this paint has a buffer of its own, as every paint once had.
      buffer_ = fresh;
      return;
    }
    env->DeleteLocalRef(fresh);
    if (kept->buffer != nullptr) env->DeleteGlobalRef(kept->buffer);
    *kept = KeptBuffer{address, capacity, global, false, 0};
  }
  kept->busy = true;
  kept->last_use = ++g_uses;
  kept_ = kept;
  buffer_ = kept->buffer;
}

PaintBuffer::~PaintBuffer() {
  if (kept_ != nullptr) {
    kept_->busy = false;
  } else if (buffer_ != nullptr) {
    env_->DeleteLocalRef(buffer_);
  }
}

void ForgetPaintBuffers(JNIEnv* env) {
  for (KeptBuffer& kept : g_kept) {
    if (kept.buffer != nullptr) env->DeleteGlobalRef(kept.buffer);
    // A paint still running (shutdown from inside onPaint) clears its own busy mark.
    kept.buffer = nullptr;
    kept.address = nullptr;
    kept.capacity = 0;
  }
  // Looked up again by the next engine's first paint.
  g_fields = StateFields{};
}

}  // namespace brivon
