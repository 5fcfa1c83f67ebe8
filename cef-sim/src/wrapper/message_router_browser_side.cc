// The browser-process half of the wrapper library's message router.
//
// Threads: the router lives on the UI thread. A query's Callback may be answered from any
// thread: an answer given elsewhere is first moved to the UI thread, and there it is posted
// once more, so that even an answer given inside OnQuery reaches the page only after OnQuery
// has returned and the query has become pending. Cancellations asked for off the UI thread
// are moved to it too.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "include/wrapper/cef_message_router.h"
#include "src/closure_task.h"
#include "src/engine_check.h"

namespace cefsim {
namespace {

constexpr int kCanceledCode = -1;
constexpr char kCanceledMessage[] = "The query has been canceled";

class BrowserRouter;

void PostToUi(std::function<void()> work) {
  CefPostTask(TID_UI, new ClosureTask(std::move(work)));
}

// A query's answer callback. It holds its router until the query can take no more answers
// (the first success of a one-shot query, any failure, a cancellation), so an answer given
// after the client released the router still reaches a pending query. Touched on the UI
// thread only; calls from elsewhere are moved there first.
class QueryCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  QueryCallback(CefRefPtr<BrowserRouter> router, int browser_id, int64 query_id, bool persistent)
      : router_(std::move(router)),
        browser_id_(browser_id),
        query_id_(query_id),
        persistent_(persistent) {}

  // Later answers on this callback do nothing.
  void Detach() {
    EngineContract(CefCurrentlyOn(TID_UI), "a query's callback detached off the UI thread");
    router_ = nullptr;
  }

  // CefMessageRouterBrowserSide::Callback methods:
  void Success(const CefString& response) override;
  void Failure(int error_code, const CefString& error_message) override;

 private:
  CefRefPtr<BrowserRouter> router_;
  const int browser_id_;
  const int64 query_id_;
  const bool persistent_;

  IMPLEMENT_REFCOUNTING(QueryCallback);
};

class BrowserRouter : public CefMessageRouterBrowserSide {
 public:
  explicit BrowserRouter(const CefMessageRouterConfig& config)
      : query_message_(config.js_query_function.ToString() + "Msg"),
        cancel_message_(config.js_cancel_function.ToString() + "Msg") {}

  // A success reaches the page if the query is still pending; a one-shot query ends with it.
  void DeliverSuccess(int browser_id, int64 query_id, const CefString& response) {
    auto it = pending_.find(Key{browser_id, query_id});
    if (it == pending_.end())
      return;
    Query query = it->second;
    if (!query.persistent)
      pending_.erase(it);
    SendSuccess(query, response);
  }

  // A failure reaches the page if the query is still pending, and always ends it.
  void DeliverFailure(int browser_id, int64 query_id, int code, const CefString& message) {
    auto it = pending_.find(Key{browser_id, query_id});
    if (it == pending_.end())
      return;
    Query query = it->second;
    pending_.erase(it);
    SendFailure(query, code, message);
  }

  // CefMessageRouterBrowserSide methods:
  // The engine's branch keeps its handlers in a set ordered by address: `first` changes
  // nothing, and the order handlers are asked in is not the order they were added.
  bool AddHandler(Handler* handler, bool /*first*/) override {
    RequireUi("AddHandler");
    return handlers_.insert(handler).second;
  }

  bool RemoveHandler(Handler* handler) override {
    RequireUi("RemoveHandler");
    if (handlers_.erase(handler) == 0)
      return false;
    CancelPendingFor(nullptr, handler, true);
    return true;
  }

  // Cancelled at the client's request: the page hears of it too.
  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    CancelPendingFor(browser, handler, true);
  }

  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    RequireUi("GetPendingCount");
    int count = 0;
    for (auto it = First(browser); it != pending_.end() && InScope(it->first, browser); ++it)
      count += (!handler || it->second.handler == handler) ? 1 : 0;
    return count;
  }

  // The cancellations that follow the page's or the browser's own end: the page is not told.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    CancelPendingFor(browser, nullptr, false);
  }

  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override {
    CancelPendingFor(browser, nullptr, false);
  }

  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {
    if (frame->IsMain())
      CancelPendingFor(browser, nullptr, false);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId /*source_process*/,
                                CefRefPtr<CefProcessMessage> message) override {
    RequireUi("OnProcessMessageReceived");
    const std::string name = message->GetName().ToString();
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    if (name == query_message_) {
      EngineContract(args->GetSize() == 4, "a query message without its four arguments");
      OnQueryMessage(browser, frame, args->GetInt(0), args->GetInt(1), args->GetString(2),
                     args->GetBool(3));
      return true;
    }
    if (name == cancel_message_) {
      EngineContract(args->GetSize() == 2, "a cancel message without its two arguments");
      CancelRequest(browser->GetIdentifier(), args->GetInt(0), args->GetInt(1));
      return true;
    }
    return false;
  }

 private:
  // (browser id, query id): queries are visited browser by browser, each browser's in the
  // order they were made.
  using Key = std::pair<int, int64>;

  struct Query {
    CefRefPtr<CefBrowser> browser;
    CefRefPtr<CefFrame> frame;
    int context_id = 0;
    int request_id = 0;
    bool persistent = false;
    CefRefPtr<QueryCallback> callback;
    Handler* handler = nullptr;
  };

  static void RequireUi(const char* what) {
    if (!CefCurrentlyOn(TID_UI)) {
      std::string text = std::string("message router's ") + what + " off the UI thread";
      EngineContract(false, text.c_str());
    }
  }

  // The first query in scope: every query for a null browser, else that browser's.
  std::map<Key, Query>::iterator First(const CefRefPtr<CefBrowser>& browser) {
    return browser ? pending_.lower_bound(Key{browser->GetIdentifier(), 0}) : pending_.begin();
  }

  static bool InScope(const Key& key, const CefRefPtr<CefBrowser>& browser) {
    return !browser || key.first == browser->GetIdentifier();
  }

  void OnQueryMessage(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      int context_id,
                      int request_id,
                      const CefString& request,
                      bool persistent) {
    Query query;
    query.browser = browser;
    query.frame = frame;
    query.context_id = context_id;
    query.request_id = request_id;
    query.persistent = persistent;
    if (handlers_.empty()) {
      // Answered at once; no query id is spent on it.
      SendFailure(query, kCanceledCode, kCanceledMessage);
      return;
    }
    const int browser_id = browser->GetIdentifier();
    const int64 query_id = NextQueryId();
    query.callback = new QueryCallback(this, browser_id, query_id, persistent);

    // The handlers of the moment, asked even if one of them removes another meanwhile.
    const std::vector<Handler*> handlers(handlers_.begin(), handlers_.end());
    for (Handler* handler : handlers) {
      EngineCheck(handler != nullptr, "the message router asked a null handler");
      if (handler->OnQuery(browser, frame, query_id, request, persistent,
                           query.callback.get())) {
        // Pending only from here on: during OnQuery no count or cancellation reaches it.
        query.handler = handler;
        pending_.emplace(Key{browser_id, query_id}, query);
        return;
      }
    }
    EngineContract(query.callback->HasOneRef(),
                   "a handler kept the callback of a query it did not take");
    query.callback->Detach();
    SendFailure(query, kCanceledCode, kCanceledMessage);
  }

  int64 NextQueryId() {
    if (++last_query_id_ == 0)  // 0 is never an id, even after a wrap
      ++last_query_id_;
    return last_query_id_;
  }

  // Each matching query, in the router's order: the page is told first (when it is to be),
  // then the handler, then the callback stops taking answers.
  void CancelPendingFor(CefRefPtr<CefBrowser> browser, Handler* handler, bool tell_page) {
    if (!CefCurrentlyOn(TID_UI)) {
      CefRefPtr<BrowserRouter> self(this);
      PostToUi([self, browser, handler, tell_page] {
        self->CancelPendingFor(browser, handler, tell_page);
      });
      return;
    }
    std::vector<Key> matching;
    for (auto it = First(browser); it != pending_.end() && InScope(it->first, browser); ++it) {
      if (!handler || it->second.handler == handler)
        matching.push_back(it->first);
    }
    for (const Key& key : matching)
      CancelOne(key, tell_page);
  }

  // A cancel from the page: one request of a context, or with request id 0 all of them.
  void CancelRequest(int browser_id, int context_id, int request_id) {
    std::vector<Key> matching;
    for (auto it = pending_.lower_bound(Key{browser_id, 0});
         it != pending_.end() && it->first.first == browser_id; ++it) {
      const Query& query = it->second;
      if (query.context_id != context_id ||
          (request_id != 0 && query.request_id != request_id))
        continue;
      matching.push_back(it->first);
      if (request_id != 0)
        break;
    }
    for (const Key& key : matching)
      CancelOne(key, false);
  }

  void CancelOne(const Key& key, bool tell_page) {
    auto it = pending_.find(key);
    if (it == pending_.end())
      return;  // a handler's reaction to an earlier cancellation ended it already
    Query query = it->second;
    pending_.erase(it);
    if (tell_page)
      SendFailure(query, kCanceledCode, kCanceledMessage);
    query.handler->OnQueryCanceled(query.browser, query.frame, key.second);
    query.callback->Detach();
  }

  CefRefPtr<CefProcessMessage> Answer(const Query& query, bool success) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_);
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetInt(0, query.context_id);
    args->SetInt(1, query.request_id);
    args->SetBool(2, success);
    return message;
  }

  void SendSuccess(const Query& query, const CefString& response) {
    CefRefPtr<CefProcessMessage> message = Answer(query, true);
    message->GetArgumentList()->SetString(3, response);
    query.frame->SendProcessMessage(PID_RENDERER, message);
  }

  void SendFailure(const Query& query, int code, const CefString& text) {
    CefRefPtr<CefProcessMessage> message = Answer(query, false);
    message->GetArgumentList()->SetInt(3, code);
    message->GetArgumentList()->SetString(4, text);
    query.frame->SendProcessMessage(PID_RENDERER, message);
  }

  const std::string query_message_;
  const std::string cancel_message_;
  std::set<Handler*> handlers_;
  std::map<Key, Query> pending_;
  int64 last_query_id_ = 0;
};

void QueryCallback::Success(const CefString& response) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<QueryCallback> self(this);
    PostToUi([self, response] { self->Success(response); });
    return;
  }
  if (!router_)
    return;
  CefRefPtr<BrowserRouter> router = router_;
  const int browser_id = browser_id_;
  const int64 query_id = query_id_;
  PostToUi([router, browser_id, query_id, response] {
    router->DeliverSuccess(browser_id, query_id, response);
  });
  if (!persistent_)
    router_ = nullptr;  // a one-shot query takes one answer
}

void QueryCallback::Failure(int error_code, const CefString& error_message) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<QueryCallback> self(this);
    PostToUi([self, error_code, error_message] { self->Failure(error_code, error_message); });
    return;
  }
  if (!router_)
    return;
  CefRefPtr<BrowserRouter> router = router_;
  const int browser_id = browser_id_;
  const int64 query_id = query_id_;
  PostToUi([router, browser_id, query_id, error_code, error_message] {
    router->DeliverFailure(browser_id, query_id, error_code, error_message);
  });
  router_ = nullptr;  // a failure ends every query
}

}  // namespace
}  // namespace cefsim

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(
    const CefMessageRouterConfig& config) {
  if (config.js_query_function.empty() || config.js_cancel_function.empty())
    return nullptr;
  return new cefsim::BrowserRouter(config);
}
