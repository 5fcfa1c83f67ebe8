#include "resources/response_hold.h"

#include "jni/java_exceptions.h"
#include "resources/response_methods.h"

namespace brivon::resources {
namespace {

// Calls a no-argument void method of the response; a Java exception is printed and cleared.
void CallVoid(JNIEnv* env, jobject response, Method method) {
  const jmethodID id = ResponseMethod(env, method);
  if (id != nullptr) env->CallVoidMethod(response, id);
  CatchJavaException(env, true);
}

}  // namespace

void ResponseHold::Keep(JNIEnv* env, jobject response) {
  const jobject global = env->NewGlobalRef(response);
  if (global == nullptr) return;
  bool cancelled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled = cancelled_;
    if (!cancelled) response_ = global;
  }
  if (!cancelled) return;
  CallVoid(env, global, Method::kCancel);
  Close(env, global);
}

ResponseHold::Use::Use(ResponseHold& hold, JNIEnv* env) : hold_(hold), env_(env) {
  std::lock_guard<std::mutex> lock(hold_.mutex_);
  response_ = hold_.response_;
  if (response_ != nullptr) ++hold_.uses_;
}

ResponseHold::Use::~Use() {
  if (response_ != nullptr) hold_.Release(env_);
}

void ResponseHold::BodyEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  body_ended_ = true;
}

void ResponseHold::Cancel(JNIEnv* env) {
  bool tell;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (response_ == nullptr || env == nullptr) return;
    tell = !body_ended_;
  }
  Use use(*this, env);
  if (use && tell) CallVoid(env, use.get(), Method::kCancel);
}

bool ResponseHold::kept() {
  std::lock_guard<std::mutex> lock(mutex_);
  return response_ != nullptr;
}

void ResponseHold::CloseIfKept(JNIEnv* env) {
  jobject closing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing = response_;
    response_ = nullptr;
  }
  if (closing != nullptr) Close(env, closing);
}

void ResponseHold::Release(JNIEnv* env) {
  jobject closing = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--uses_ == 0 && cancelled_) {
      closing = response_;
      response_ = nullptr;
    }
  }
  if (closing != nullptr) Close(env, closing);
}

void ResponseHold::Close(JNIEnv* env, jobject response) {
  CallVoid(env, response, Method::kClose);
  env->DeleteGlobalRef(response);
}

}  // namespace brivon::resources
