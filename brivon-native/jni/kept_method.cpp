#include "jni/kept_method.h"

#include "jni/refs.h"

namespace brivon {

jmethodID KeptMethod::IdFor(JNIEnv* env, jobject handler) {
  const LocalRef<jclass> handler_class(env, env->GetObjectClass(handler));
  if (class_ != nullptr && env->IsSameObject(class_, handler_class.get())) return id_;
  const jmethodID id = env->GetMethodID(handler_class.get(), name_, signature_);
  if (id == nullptr) return nullptr;
  const jweak fresh = env->NewWeakGlobalRef(handler_class.get());
  if (fresh == nullptr) return nullptr;
  Forget(env);
  class_ = fresh;
  id_ = id;
  return id_;
}

void KeptMethod::Forget(JNIEnv* env) {
  if (class_ != nullptr) env->DeleteWeakGlobalRef(class_);
  class_ = nullptr;
  id_ = nullptr;
}

}  // namespace brivon
