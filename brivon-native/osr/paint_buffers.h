// The direct buffer that carries a painted frame's pixels to Java's onPaint.
//
// Making a direct buffer (NewDirectByteBuffer) runs a Java constructor, which costs about as
// much as two onPaint calls. The engine paints each view and popup from the same memory frame
// after frame, so the buffer made for one (address, size) is kept and handed out again for
// the next paint there, first set back to the state of a freshly made buffer: position 0,
// limit at capacity, no mark, big-endian. Java may not keep the buffer past onPaint (the memory
// is the engine's), so a handler cannot tell a kept buffer from a fresh one.
//
// A fresh buffer is made instead, as before, when the buffer of that memory is still in use by
// a paint further up the stack (the handler painted again from inside onPaint), or when the
// virtual machine's buffers do not have the fields this relies on. The engine's UI thread (the
// pumping thread) only.
#pragma once

#include <jni.h>

namespace brivon {

struct KeptBuffer;

class PaintBuffer {
 public:
  // The buffer over `capacity` bytes at `address`. On failure get() is null and the virtual
  // machine's exception is pending.
  PaintBuffer(JNIEnv* env, const void* address, jlong capacity);
  ~PaintBuffer();
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;

  // A reference valid while this object lives.
  jobject get() const { return buffer_; }

 private:
  JNIEnv* env_;
  jobject buffer_ = nullptr;
  // The kept buffer's entry, marked busy while this object lives; null for a fresh buffer,
  // which is then a local reference of this object's.
  KeptBuffer* kept_ = nullptr;
};

// Lets every kept buffer go (shutdown); buffers are kept afresh afterwards.
void ForgetPaintBuffers(JNIEnv* env);

}  // namespace brivon
