// The id of one Java method of a handler, kept for the handler's class between calls.
//
// Looking a method up (GetMethodID) costs more than calling it; a callback that runs for every
// painted frame cannot afford it each time. The id is kept while handlers are of the class it
// was looked up on, and looked up again for a handler of another class (ids name one class's
// method). The class is held weakly: it only tells whether a handler is of that class, and must
// not keep it loaded. Forget lets it all go (shutdown), after which the next call looks up
// afresh. Not thread-safe: each KeptMethod belongs to one thread (the engine's UI thread).
//
// Asking the class of every handler still costs three JNI calls per paint. A caller that knows
// the registration its handler came from (NewHandlerRef's generation) passes it: the same
// registration as last time is the same object, so its id is returned without a question.
// A KeptMethod then serves the handlers of one slot only, as generations are per slot.
#pragma once

#include <jni.h>

#include <cstdint>

namespace brivon {

class KeptMethod {
 public:
  KeptMethod(const char* name, const char* signature) : name_(name), signature_(signature) {}
  KeptMethod(const KeptMethod&) = delete;
  KeptMethod& operator=(const KeptMethod&) = delete;

  // The id for a call on `handler`; null when its class lacks the method (NoSuchMethodError)
  // or memory ran out (OutOfMemoryError), the exception then pending. Leaves no local
  // reference behind. `generation`: the handler's registration, 0 when unknown.
  jmethodID IdFor(JNIEnv* env, jobject handler, uint64_t generation = 0);
  void Forget(JNIEnv* env);

 private:
  const char* name_;
  const char* signature_;
  jweak class_ = nullptr;
  jmethodID id_ = nullptr;
  // The registration last seen with the class above; 0 for none.
  uint64_t generation_ = 0;
};

}  // namespace brivon
