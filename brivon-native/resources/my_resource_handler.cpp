#include "resources/my_resource_handler.h"

#include "jni/java_exceptions.h"
#include "jni/registry.h"
#include "jni/strings.h"
#include "jni/thread_env.h"
#include "resources/read_answer.h"
#include "resources/response_methods.h"

using brivon::LocalFrame;
using brivon::LocalRef;
using brivon::resources::Method;
using brivon::resources::ResponseHold;
using brivon::resources::ResponseMethod;

namespace {

// Each step's own local references, released when it returns.
constexpr jint kStepLocals = 8;

// One step's Java environment: the thread (attached once, see ThreadEnv) and a local frame.
class Step {
 public:
  Step() : frame_(thread_.env(), kStepLocals) {
    if (thread_.env() != nullptr && !frame_.ok()) Failed();
  }
  JNIEnv* env() const { return frame_.ok() ? thread_.env() : nullptr; }
  // True when a Java exception was pending: it has been printed and cleared.
  bool Failed() { return brivon::CatchJavaException(thread_.env(), true); }

 private:
  brivon::ThreadEnv thread_;
  LocalFrame frame_;
};

}  // namespace

bool MyResourceHandler::Open(CefRefPtr<CefRequest> request, bool& handle_request,
                             CefRefPtr<CefCallback>) {
  handle_request = false;
  Step step;
  JNIEnv* env = step.env();
  if (env == nullptr) return false;
  // Without a resource handler, or with any failure below, the request is still served at
  // once: GetResponseHeaders then answers 500.
  LocalRef<jobject> handler(env, brivon::NewHandlerRef(env, brivon::HandlerSlot::kResource));
  if (handler) {
    const jmethodID create = brivon::resources::CreateRequestMethod(env, handler.get());
    LocalRef<jstring> url = create != nullptr ? brivon::CefToJava(env, request->GetURL())
                                              : LocalRef<jstring>();
    LocalRef<jobject> response;
    if (url) response = LocalRef<jobject>(env, env->CallObjectMethod(handler.get(), create, url.get()));
    if (!step.Failed() && response) {
      const jmethodID open = ResponseMethod(env, Method::kOpen);
      if (open != nullptr) env->CallVoidMethod(response.get(), open);
      if (open != nullptr && !step.Failed()) {
        const jmethodID status = ResponseMethod(env, Method::kGetHttpStatusCode);
        const jint code = status != nullptr ? env->CallIntMethod(response.get(), status) : 0;
        if (status != nullptr && !step.Failed()) {
          status_code_ = code;
          response_.Keep(env, response.get());
        }
      }
    }
  }
  step.Failed();
  handle_request = true;
  return true;
}

void MyResourceHandler::GetResponseHeaders(CefRefPtr<CefResponse> response,
                                           int64& response_length, CefString&) {
  Step step;
  JNIEnv* env = step.env();
  ResponseHold::Use target(response_, env);
  if (!target) {
    response_length = -1;
    response->SetStatus(500);
    return;
  }
  if (env == nullptr) return;
  const jmethodID length_id = ResponseMethod(env, Method::kGetContentLength);
  const jmethodID type_id = ResponseMethod(env, Method::kGetContentType);
  jlong length = -1;
  LocalRef<jstring> type;
  bool ok = length_id != nullptr && type_id != nullptr;
  if (ok) {
    length = env->CallLongMethod(target.get(), length_id);
    ok = !step.Failed();
  }
  if (ok) {
    type = LocalRef<jstring>(env, static_cast<jstring>(env->CallObjectMethod(target.get(), type_id)));
    ok = !step.Failed();
  }
  step.Failed();
  if (!ok) {
    response_length = -1;
    response->SetStatus(500);
    return;
  }
  response->SetStatus(status_code_);
  response->SetMimeType(brivon::JavaToCef(env, type.get()));
  response_length = length;
}

bool MyResourceHandler::Read(void* data_out, int bytes_to_read, int& bytes_read,
                             CefRefPtr<CefResourceReadCallback>) {
  Step step;
  JNIEnv* env = step.env();
  ResponseHold::Use target(response_, env);
  // Every answer but a delivery ends the body, and the request with it.
  bytes_read = brivon::resources::kReadFailed;
  if (!target || env == nullptr) return false;
  const jmethodID read = ResponseMethod(env, Method::kRead);
  // Java writes into the engine's own memory, no further than the buffer's capacity; the
  // buffer is valid only during this call.
  LocalRef<jobject> buffer(env, read != nullptr ? env->NewDirectByteBuffer(data_out, bytes_to_read)
                                                : nullptr);
  bool ok = static_cast<bool>(buffer);
  jint count = 0;
  if (ok) {
    count = env->CallIntMethod(target.get(), read, buffer.get());
    ok = !step.Failed();
  }
  step.Failed();
  const bool more = brivon::resources::ReadAnswer(ok, count, bytes_to_read, bytes_read);
  if (!more) response_.BodyEnded();
  return more;
}

void MyResourceHandler::Cancel() {
  if (!response_.kept()) {
    // Marks an Open still running as cancelled.
    response_.Cancel(nullptr);
    return;
  }
  Step step;
  // Without an environment nothing can be told or closed.
  response_.Cancel(step.env());
}

MyResourceHandler::~MyResourceHandler() {
  if (!response_.kept()) return;
  Step step;
  JNIEnv* env = step.env();
  // Without an environment the response can be neither closed nor released.
  if (env == nullptr) return;
  response_.CloseIfKept(env);
}
