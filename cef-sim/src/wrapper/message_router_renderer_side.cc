// The renderer half of the message router. Each context gets the query and the cancel
// function on its window; a query goes to the browser as
//   <query>Msg(context id, request id, request, persistent)
// and a cancel as <cancel>Msg(context id, request id), request id 0 meaning every
// request of that context (sent when a context with pending requests goes away). Answers
// come back as
//   <query>Msg(context id, request id, true, response)
//   <query>Msg(context id, request id, false, error code, error message)
// and the page's callbacks run from a task posted to the renderer thread, never inside
// the message's handler. Renderer thread only, as the script engine is.

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "include/cef_v8.h"
#include "include/wrapper/cef_message_router.h"
#include "src/closure_task.h"
#include "src/engine_check.h"

namespace cefsim {
namespace {

const char kExpectingObject[] = "Invalid arguments; expecting a single object";
const char kRequestType[] =
    "Invalid arguments; object member 'request' is required and must have type string";
const char kOnSuccessType[] =
    "Invalid arguments; object member 'onSuccess' must have type function";
const char kOnFailureType[] =
    "Invalid arguments; object member 'onFailure' must have type function";
const char kPersistentType[] =
    "Invalid arguments; object member 'persistent' must have type boolean";
const char kExpectingInteger[] = "Invalid arguments; expecting a single integer";

// Never a context's or a request's id; as a cancel's request id, every request of the context.
constexpr int kNoId = 0;

void RequireRendererThread(const char* what) {
  if (!CefCurrentlyOn(TID_RENDERER)) {
    std::string text = std::string("renderer-side message router's ") + what +
                       " off the renderer thread";
    EngineContract(false, text.c_str());
  }
}

// Ids from 1 that skip 0 should the counter wrap.
int NextId(int* last) {
  if (++*last == kNoId)
    ++*last;
  return *last;
}

class RendererRouter : public CefMessageRouterRendererSide {
 public:
  explicit RendererRouter(const CefMessageRouterConfig& config)
      : query_function_(config.js_query_function),
        cancel_function_(config.js_cancel_function),
        query_message_(config.js_query_function.ToString() + "Msg"),
        cancel_message_(config.js_cancel_function.ToString() + "Msg") {}

  // The two window functions of one context. The context gets its id only when one of
  // them is first called with valid arguments; a context that never does has none.
  class Functions : public CefV8Handler {
   public:
    explicit Functions(CefRefPtr<RendererRouter> router) : router_(std::move(router)) {}

    bool Execute(const CefString& name,
                 CefRefPtr<CefV8Value> /*object*/,
                 const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& retval,
                 CefString& exception) override {
      if (name == router_->query_function_) {
        router_->Query(arguments, retval, exception, [this] { return ContextId(); });
        return true;
      }
      if (name == router_->cancel_function_) {
        router_->Cancel(arguments, retval, exception, [this] { return ContextId(); });
        return true;
      }
      return false;
    }

   private:
    int ContextId() {
      if (context_id_ == kNoId)
        context_id_ = router_->AddContext(CefV8Context::GetCurrentContext());
      return context_id_;
    }

    const CefRefPtr<RendererRouter> router_;
    int context_id_ = kNoId;

    IMPLEMENT_REFCOUNTING(Functions);
  };

  int GetPendingCount(CefRefPtr<CefBrowser> browser, CefRefPtr<CefV8Context> context) override {
    RequireRendererThread("GetPendingCount");
    int context_id = kNoId;
    if (context) {
      context_id = FindContext(context, false);
      if (context_id == kNoId)
        return 0;
    }
    int count = 0;
    for (const auto& entry : pending_) {
      if ((!browser || std::get<0>(entry.first) == browser->GetIdentifier()) &&
          (context_id == kNoId || std::get<1>(entry.first) == context_id))
        ++count;
    }
    return count;
  }

  void OnContextCreated(CefRefPtr<CefBrowser> /*browser*/,
                        CefRefPtr<CefFrame> /*frame*/,
                        CefRefPtr<CefV8Context> context) override {
    RequireRendererThread("OnContextCreated");
    CefRefPtr<CefV8Value> window = context->GetGlobal();
    CefRefPtr<CefV8Handler> functions = new Functions(this);
    const CefV8Value::PropertyAttribute fixed = static_cast<CefV8Value::PropertyAttribute>(
        V8_PROPERTY_ATTRIBUTE_READONLY | V8_PROPERTY_ATTRIBUTE_DONTENUM |
        V8_PROPERTY_ATTRIBUTE_DONTDELETE);
    window->SetValue(query_function_, CefV8Value::CreateFunction(query_function_, functions),
                     fixed);
    window->SetValue(cancel_function_, CefV8Value::CreateFunction(cancel_function_, functions),
                     fixed);
  }

  void OnContextReleased(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    RequireRendererThread("OnContextReleased");
    const int context_id = FindContext(context, true);
    if (context_id != kNoId)
      SendCancel(browser, frame, context_id, kNoId);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> /*frame*/,
                                CefProcessId /*source_process*/,
                                CefRefPtr<CefProcessMessage> message) override {
    RequireRendererThread("OnProcessMessageReceived");
    if (message->GetName() != query_message_)
      return false;
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    EngineContract(args->GetSize() > 3, "an answer message without its arguments");
    const Key key{browser->GetIdentifier(), args->GetInt(0), args->GetInt(1)};
    CefRefPtr<RendererRouter> self(this);
    if (args->GetBool(2)) {
      EngineContract(args->GetSize() == 4, "a success message with other than four arguments");
      const CefString response = args->GetString(3);
      CefPostTask(TID_RENDERER,
                  new ClosureTask([self, key, response] { self->RunSuccess(key, response); }));
    } else {
      EngineContract(args->GetSize() == 5, "a failure message with other than five arguments");
      const int code = args->GetInt(3);
      const CefString text = args->GetString(4);
      CefPostTask(TID_RENDERER, new ClosureTask([self, key, code, text] {
                    self->RunFailure(key, code, text);
                  }));
    }
    return true;
  }

 private:
  // (browser id, context id, request id)
  using Key = std::tuple<int, int, int>;

  struct Request {
    bool persistent = false;
    CefRefPtr<CefV8Value> on_success;
    CefRefPtr<CefV8Value> on_failure;
  };

  int AddContext(CefRefPtr<CefV8Context> context) {
    EngineContract(FindContext(context, false) == kNoId, "a context was given a second id");
    const int id = NextId(&last_context_id_);
    contexts_.emplace(id, context);
    return id;
  }

  // The context's id, or kNoId when it has none; `forget` drops the context.
  int FindContext(CefRefPtr<CefV8Context> context, bool forget) {
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
      if (it->second->IsSame(context)) {
        const int id = it->first;
        if (forget)
          contexts_.erase(it);
        return id;
      }
    }
    return kNoId;
  }

  void Query(const CefV8ValueList& arguments,
             CefRefPtr<CefV8Value>& retval,
             CefString& exception,
             const std::function<int()>& context_id) {
    if (arguments.size() != 1 || !arguments[0]->IsObject()) {
      exception = kExpectingObject;
      return;
    }
    CefRefPtr<CefV8Value> object = arguments[0];
    CefRefPtr<CefV8Value> request = object->GetValue("request");
    if (!request || !request->IsString()) {
      exception = kRequestType;
      return;
    }
    Request entry;
    if (object->HasValue("onSuccess")) {
      entry.on_success = object->GetValue("onSuccess");
      if (!entry.on_success->IsFunction()) {
        exception = kOnSuccessType;
        return;
      }
    }
    if (object->HasValue("onFailure")) {
      entry.on_failure = object->GetValue("onFailure");
      if (!entry.on_failure->IsFunction()) {
        exception = kOnFailureType;
        return;
      }
    }
    if (object->HasValue("persistent")) {
      CefRefPtr<CefV8Value> value = object->GetValue("persistent");
      if (!value->IsBool()) {
        exception = kPersistentType;
        return;
      }
      entry.persistent = value->GetBoolValue();
    }

    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    const int context_id_value = context_id();
    const int request_id = NextId(&last_request_id_);
    pending_[Key{context->GetBrowser()->GetIdentifier(), context_id_value, request_id}] = entry;

    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_);
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetInt(0, context_id_value);
    args->SetInt(1, request_id);
    args->SetString(2, request->GetStringValue());
    args->SetBool(3, entry.persistent);
    context->GetFrame()->SendProcessMessage(PID_BROWSER, message);
    retval = CefV8Value::CreateInt(request_id);
  }

  // True only when a pending request of the calling context was cancelled; 0 is no request.
  void Cancel(const CefV8ValueList& arguments,
              CefRefPtr<CefV8Value>& retval,
              CefString& exception,
              const std::function<int()>& context_id) {
    if (arguments.size() != 1 || !arguments[0]->IsInt()) {
      exception = kExpectingInteger;
      return;
    }
    bool cancelled = false;
    const int request_id = arguments[0]->GetIntValue();
    if (request_id != kNoId) {
      CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
      cancelled = SendCancel(context->GetBrowser(), context->GetFrame(), context_id(), request_id);
    }
    retval = CefV8Value::CreateBool(cancelled);
  }

  // Drops the request (or with kNoId every request of the context) and tells the browser,
  // only when something was dropped.
  bool SendCancel(CefRefPtr<CefBrowser> browser,
                  CefRefPtr<CefFrame> frame,
                  int context_id,
                  int request_id) {
    const int browser_id = browser->GetIdentifier();
    int dropped = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
      const auto& [b, c, r] = it->first;
      if (b == browser_id && c == context_id && (request_id == kNoId || r == request_id)) {
        it = pending_.erase(it);
        ++dropped;
      } else {
        ++it;
      }
    }
    if (dropped == 0)
      return false;
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(cancel_message_);
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetInt(0, context_id);
    args->SetInt(1, request_id);
    frame->SendProcessMessage(PID_BROWSER, message);
    return true;
  }

  // The request ends before its callback runs (a one-shot one with its answer, any one with
  // a failure), so that the callback may start another. Nothing runs for a request no longer
  // pending or a context that has gone.
  void RunSuccess(const Key& key, const CefString& response) {
    auto it = pending_.find(key);
    if (it == pending_.end())
      return;
    const Request request = it->second;
    if (!request.persistent)
      pending_.erase(it);
    Run(std::get<1>(key), request.on_success, {CefV8Value::CreateString(response)});
  }

  void RunFailure(const Key& key, int code, const CefString& text) {
    auto it = pending_.find(key);
    if (it == pending_.end())
      return;
    const Request request = it->second;
    pending_.erase(it);
    Run(std::get<1>(key), request.on_failure,
        {CefV8Value::CreateInt(code), CefV8Value::CreateString(text)});
  }

  void Run(int context_id, CefRefPtr<CefV8Value> callback, const CefV8ValueList& args) {
    auto context = contexts_.find(context_id);
    if (context != contexts_.end() && callback)
      callback->ExecuteFunctionWithContext(context->second, nullptr, args);
  }

  const CefString query_function_;
  const CefString cancel_function_;
  const CefString query_message_;
  const CefString cancel_message_;
  int last_context_id_ = kNoId;
  int last_request_id_ = kNoId;
  std::map<int, CefRefPtr<CefV8Context>> contexts_;
  std::map<Key, Request> pending_;
};

}  // namespace
}  // namespace cefsim

CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(
    const CefMessageRouterConfig& config) {
  if (config.js_query_function.empty() || config.js_cancel_function.empty())
    return nullptr;
  return new cefsim::RendererRouter(config);
}
