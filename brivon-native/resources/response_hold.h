// One request's Java ResourceResponse, shared by the engine threads that serve the request.
//
// The engine calls Open and Read on its loading threads and GetResponseHeaders and Cancel on
// its IO thread; Cancel comes once after every request, finished or not, and for an abandoned
// request it may come while a Read of the same request is still running. What Java hears:
// - cancel only when the engine gives the request up before Java's read ended the body (with
//   0, -1, a failure or an exception), on the thread of the engine's Cancel, possibly while
//   read still runs on another;
// - close exactly once, after every other call on the response has returned: from Cancel, or
//   from the Read that was still running when Cancel came, or from the handler's destructor
//   when the engine never cancelled.
#pragma once

#include <jni.h>

#include <mutex>

namespace brivon::resources {

class ResponseHold {
 public:
  ResponseHold() = default;
  ResponseHold(const ResponseHold&) = delete;
  ResponseHold& operator=(const ResponseHold&) = delete;

  // Keeps the opened response. When the engine cancelled the request meanwhile, Java hears
  // cancel and close at once and nothing is kept.
  void Keep(JNIEnv* env, jobject response);

  // One Java call's claim on the response; close waits until every claim has gone. Empty when
  // no response is kept (none was opened, or it has been closed).
  class Use {
   public:
    Use(ResponseHold& hold, JNIEnv* env);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    jobject get() const { return response_; }
    explicit operator bool() const { return response_ != nullptr; }

   private:
    ResponseHold& hold_;
    JNIEnv* env_;
    jobject response_;
  };

  // Java's read ended the body (or failed it): the request is no longer in flight.
  void BodyEnded();

  // The engine's Cancel. Without an environment (or with nothing kept yet) it only marks the
  // request cancelled, so that an Open still running tells Java when it keeps the response.
  void Cancel(JNIEnv* env);

  // A response is kept and not yet closed.
  bool kept();

  // Closes a response the engine never cancelled (the handler is going).
  void CloseIfKept(JNIEnv* env);

 private:
  void Release(JNIEnv* env);
  // Calls close and lets the global reference go.
  static void Close(JNIEnv* env, jobject response);

  std::mutex mutex_;
  jobject response_ = nullptr;  // a global reference while kept
  int uses_ = 0;
  bool body_ended_ = false;
  bool cancelled_ = false;
};

}  // namespace brivon::resources
