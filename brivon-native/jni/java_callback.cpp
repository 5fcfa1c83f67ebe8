#include "jni/java_callback.h"

namespace brivon {

JavaCallback::JavaCallback(HandlerSlot slot, const char* name, const char* signature) {
  JNIEnv* e = thread_.env();
  if (e == nullptr) return;
  frame_.emplace(e, kLocalCapacity);
  // No frame: its OutOfMemoryError goes where a handler's exception would, and Java is skipped.
  if (!frame_->ok()) {
    CatchJavaException(e, thread_.attached_here());
    return;
  }
  handler_ = LocalRef<jobject>(e, NewHandlerRef(e, slot));
  if (!handler_) return;
  target_ = handler_.get();
  class_ = LocalRef<jclass>(e, e->GetObjectClass(target_));
  method_ = e->GetMethodID(class_.get(), name, signature);
  // A handler without the method: its NoSuchMethodError is kept like any other exception.
  if (method_ == nullptr) CatchJavaException(e, thread_.attached_here());
}

JavaCallback::JavaCallback(HandlerSlot slot, KeptMethod& method) {
  JNIEnv* e = thread_.env();
  if (e == nullptr) return;
  lease_.emplace(e, slot);
  target_ = lease_->get();
  if (target_ == nullptr) return;
  method_ = method.IdFor(e, target_, lease_->generation());
  if (method_ == nullptr) CatchJavaException(e, thread_.attached_here());
}

}  // namespace brivon
