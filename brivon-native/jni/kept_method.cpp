#include "jni/kept_method.h"

#include "jni/refs.h"

namespace brivon {

jmethodID KeptMethod::IdFor(JNIEnv* env, jobject handler, uint64_t generation) {
  if (generation != 0 && generation == generation_ && id_ != nullptr) return id_;
  const LocalRef<jclass> handler_class(env, env->GetObjectClass(handler));
  if (class_ != nullptr && env->IsSameObject(class_, handler_class.get())) {
    generation_ = generation;
    return id_;
  }
  const jmethodID id = env->GetMethodID(handler_class.get(), name_, signature_);
  if (id == nullptr) return nullptr;
  const jweak fresh = env->NewWeakGlobalRef(handler_class.get());
  if (fresh == nullptr) return nullptr;
  Forget(env);
  class_ = fresh;
  id_ = id;
  generation_ = generation;
  return id_;
}

void KeptMethod::Forget(JNIEnv* env) {
  if (class_ != nullptr) env->DeleteWeakGlobalRef(class_);
  class_ = nullptr;
  id_ = nullptr;
  generation_ = 0;
}

}  // namespace brivon
