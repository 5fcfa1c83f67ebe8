// The network side of the browser process: requests served by scheme handler factories, each
// step of a request posted to the IO thread or to the pool of loading threads as the engine's
// loader does (see cefsim/resources.h for the calls and their threads).

#include "cefsim/resources.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "include/cef_scheme.h"
#include "src/browser/browser_registry.h"
#include "src/browser/browser_impl.h"
#include "src/engine.h"
#include "src/engine_check.h"
#include "src/loader/io_thread.h"
#include "src/loader/resource_loader.h"
#include "src/loader/response_impl.h"
#include "src/lower_ascii.h"
#include "src/request_impl.h"
#include "src/scheme_names.h"
#include "src/web/web_registry.h"

namespace cefsim {
namespace {

class Flight;

struct Load {
  std::mutex mutex;
  std::condition_variable changed;
  driver::ResourceReceived received;
  std::atomic<bool> cancel_requested{false};
  std::weak_ptr<Flight> flight;  // (mutex)
};

std::mutex g_loads_mutex;
// Never destroyed, as the rest of the engine's state: loading threads may still be ending
// when the process exits.
std::map<int, std::shared_ptr<Load>>& g_loads = *new std::map<int, std::shared_ptr<Load>>();
int g_next_load = 1;
// The requests each browser's pages and navigations made, in order (g_loads_mutex).
std::map<int, std::vector<driver::PageRequest>>& g_page_requests =
    *new std::map<int, std::vector<driver::PageRequest>>();

// The engine's loading threads, kept as its thread pool keeps its workers: a request runs on
// an idle thread, or on a new one when every thread is busy (requests in flight never wait for
// one another), and a thread left idle for kLoaderIdle ends. A thread that ended is joined by
// the next caller of the pool, so that its end (and what runs at it) is over once counted.
constexpr auto kLoaderIdle = std::chrono::milliseconds(100);

struct LoaderPool {
  std::mutex mutex;
  std::condition_variable work;
  std::deque<std::function<void()>> jobs;
  int idle = 0;
  std::map<std::thread::id, std::thread> running;
  std::vector<std::thread> ended;
};

LoaderPool& Pool() {
  static LoaderPool& pool = *new LoaderPool();
  return pool;
}

void JoinEnded(LoaderPool& pool, std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> ended;
  ended.swap(pool.ended);
  lock.unlock();
  for (std::thread& thread : ended)
    thread.join();
  lock.lock();
}

void LoaderThread() {
  LoaderPool& pool = Pool();
  std::unique_lock<std::mutex> lock(pool.mutex);
  while (true) {
    ++pool.idle;
    const bool woken =
        pool.work.wait_for(lock, kLoaderIdle, [&] { return !pool.jobs.empty(); });
    --pool.idle;
    if (!woken)
      break;
    std::function<void()> job = std::move(pool.jobs.front());
    pool.jobs.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
  }
  auto self = pool.running.find(std::this_thread::get_id());
  pool.ended.push_back(std::move(self->second));
  pool.running.erase(self);
}

void RunOnLoaderThread(std::function<void()> job) {
  LoaderPool& pool = Pool();
  std::unique_lock<std::mutex> lock(pool.mutex);
  JoinEnded(pool, lock);
  pool.jobs.push_back(std::move(job));
  // Each waiting job has an idle thread of its own, or gets a new one.
  if (pool.idle >= static_cast<int>(pool.jobs.size())) {
    pool.work.notify_one();
    return;
  }
  std::thread thread(LoaderThread);
  const std::thread::id id = thread.get_id();
  pool.running.emplace(id, std::move(thread));
}


CefString SchemeOf(const CefString& url) {
  std::string text = url.ToString();
  size_t colon = text.find(':');
  return colon == std::string::npos ? CefString() : LowerAscii(CefString(text.substr(0, colon)));
}

// The registration for the address: one for its exact host first, then the empty-domain one
// (registrations made with a domain for a scheme that is not standard were stored with an
// empty one).
struct Match {
  CefRefPtr<CefSchemeHandlerFactory> factory;
  CefString scheme;
};
Match FindFactory(const CefString& url) {
  const CefString scheme = SchemeOf(url);
  const CefString host(HostOf(url));
  std::lock_guard<std::mutex> lock(EngineMutex());
  Match any_host;
  for (const SchemeRegistration& r : State().factories) {
    if (r.scheme != scheme)
      continue;
    if (!r.domain.empty() && r.domain == host)
      return Match{r.factory, r.scheme};
    if (r.domain.empty())
      any_host = Match{r.factory, r.scheme};
  }
  return any_host;
}

void Publish(Load& load, const std::function<void(driver::ResourceReceived&)>& change) {
  std::lock_guard<std::mutex> lock(load.mutex);
  change(load.received);
  load.changed.notify_all();
}

// Bytes after the read buffer that a handler must leave alone; a write past the buffer shows
// there.
constexpr size_t kGuardBytes = 64;
constexpr char kGuardByte = '\x5a';

// One request in flight. Every step runs as posted work holding the flight; the handler is
// held here until the engine detaches it, after which its Cancel is posted to the IO thread
// and no further step reaches it. A step already running keeps its own reference, as the
// engine's does, so Cancel may run while that step's Read does.
class Flight : public std::enable_shared_from_this<Flight> {
 public:
  Flight(std::shared_ptr<Load> load, LoadOrder order)
      : load_(std::move(load)), order_(std::move(order)), url_(order_.url),
        buffer_(driver::kReadChunkBytes + kGuardBytes, kGuardByte) {}

  void Start() { Io(&Flight::CreateStep); }

  // The request is no longer wanted: it ends aborted and its handler is cancelled at once.
  void Abandon() { End(ERR_ABORTED, true); }

 private:
  using Step = void (Flight::*)();

  void Io(Step step) {
    auto self = shared_from_this();
    PostToIo([self, step] { self->Run(step); });
  }
  void Pool(Step step) {
    auto self = shared_from_this();
    RunOnLoaderThread([self, step] { self->Run(step); });
  }
  void Run(Step step) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ended_)
        return;
      ++running_;
    }
    if (Wanted())
      (this->*step)();
    else
      Abandon();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
    }
    MaybeFinish();
  }

  bool Wanted() const {
    return !load_->cancel_requested && !(order_.abandoned && order_.abandoned());
  }

  // The handler while the engine holds it; null once detached.
  CefRefPtr<CefResourceHandler> Handler() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handler_;
  }

  bool CustomScheme() const { return !IsBuiltInScheme(SchemeOf(url_)); }

  // Runs one call into the client and adds the time spent inside it to the request's sum;
  // gives that time too.
  template <typename Call>
  int64 Timed(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const int64 spent = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    std::lock_guard<std::mutex> lock(mutex_);
    got_.handler_nanos += spent;
    return spent;
  }

  void CreateStep() {
    EngineContract(OnIoThread(), "a factory's Create runs on the IO thread");
    Match match = FindFactory(url_);
    if (order_.browser_id > 0) {
      CefRefPtr<BrowserImpl> found = FindBrowser(order_.browser_id);
      browser_ = found.get();
      frame_ = order_.frame;
      if (found && !frame_)
        frame_ = found->GetMainFrame();
    }
    CefRequest::HeaderMap headers;
    if (order_.range_from >= 0)
      headers.insert({"Range", "bytes=" + std::to_string(order_.range_from) + "-"});
    request_ = RequestImpl::ForNavigation(url_, order_.type, TT_LINK, headers).get();
    CefRefPtr<CefResourceHandler> handler;
    if (match.factory)
      Timed([&] { handler = match.factory->Create(browser_, frame_, match.scheme, request_); });
    if (!handler) {
      // The engine goes on without the factory: a custom scheme has nothing else to serve it,
      // and the stand-in's own network serves nothing through this road.
      End(CustomScheme() ? ERR_UNKNOWN_URL_SCHEME : ERR_FAILED, false);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.offered = true;
      handler_ = handler;
    }
    Pool(&Flight::OpenStep);
  }

  // Settles an Open that the handler finishes later; a callback let go unrun cancels.
  class OpenCallback : public CefCallback {
   public:
    explicit OpenCallback(std::shared_ptr<Flight> flight) : flight_(std::move(flight)) {}
    ~OpenCallback() override { Settle(false); }
    void Continue() override { Settle(true); }
    void Cancel() override { Settle(false); }
    // The engine settled the open itself.
    void Disconnect() { std::lock_guard<std::mutex> lock(mutex_); flight_ = nullptr; }

   private:
    void Settle(bool go_on) {
      std::shared_ptr<Flight> flight;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        flight.swap(flight_);
      }
      if (flight)
        flight->Pool(go_on ? &Flight::Opened : &Flight::OpenFailed);
    }
    std::mutex mutex_;
    std::shared_ptr<Flight> flight_;
    IMPLEMENT_REFCOUNTING(OpenCallback);
  };

  void OpenStep() {
    EngineContract(!OnIoThread(), "Open runs on a loading thread");
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler)
      return;
    CefRefPtr<OpenCallback> callback = new OpenCallback(shared_from_this());
    bool handle_request = false;
    bool result = false;
    Timed([&] { result = handler->Open(request_, handle_request, callback.get()); });
    if (result && handle_request) {
      callback->Disconnect();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        got_.handled = true;
      }
      Opened();
    } else if (!result && handle_request) {
      callback->Disconnect();
      OpenFailed();
    } else if (!result) {
      open_callback_ = callback;
      Io(&Flight::ProcessStep);
    }
    // (true, false): the callback settles it, or its release cancels it.
  }

  void ProcessStep() {
    CefRefPtr<OpenCallback> callback;
    callback.swap(open_callback_);
    CefRefPtr<CefResourceHandler> handler = Handler();
    bool result = false;
    if (handler)
      Timed([&] { result = handler->ProcessRequest(request_, callback.get()); });
    if (result)
      return;
    callback->Cancel();
  }

  void OpenFailed() { End(CustomScheme() ? ERR_UNKNOWN_URL_SCHEME : ERR_FAILED, false); }

  void Opened() {
    skip_left_ = order_.range_from > 0 ? order_.range_from : 0;
    if (skip_left_ > 0)
      SkipStep();
    else
      Io(&Flight::HeadersStep);
  }

  class SkipCallback : public CefResourceSkipCallback {
   public:
    explicit SkipCallback(std::shared_ptr<Flight> flight) : flight_(std::move(flight)) {}
    ~SkipCallback() override { Settle(ERR_FAILED); }
    void Continue(int64 bytes_skipped) override { Settle(bytes_skipped); }
    void Disconnect() { std::lock_guard<std::mutex> lock(mutex_); flight_ = nullptr; }

   private:
    void Settle(int64 skipped) {
      std::shared_ptr<Flight> flight;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        flight.swap(flight_);
      }
      if (flight) {
        flight->late_skipped_ = skipped;
        flight->Pool(&Flight::SkipSettled);
      }
    }
    std::mutex mutex_;
    std::shared_ptr<Flight> flight_;
    IMPLEMENT_REFCOUNTING(SkipCallback);
  };

  void SkipStep() {
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler)
      return;
    CefRefPtr<SkipCallback> callback = new SkipCallback(shared_from_this());
    int64 skipped = 0;
    bool result = false;
    Timed([&] { result = handler->Skip(skip_left_, skipped, callback.get()); });
    if (result && skipped == 0)
      return;
    callback->Disconnect();
    Skipped(result ? skipped : 0);
  }

  void SkipSettled() { Skipped(late_skipped_); }

  void Skipped(int64 skipped) {
    if (skipped <= 0) {
      End(ERR_REQUEST_RANGE_NOT_SATISFIABLE, false);
      return;
    }
    EngineContract(skipped <= skip_left_, "Skip reports no more bytes than it was asked to skip");
    skip_left_ -= skipped;
    if (skip_left_ > 0)
      Pool(&Flight::SkipStep);
    else
      Io(&Flight::HeadersStep);
  }

  void HeadersStep() {
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler)
      return;
    CefRefPtr<ResponseImpl> response = new ResponseImpl();
    int64 length = -1;
    CefString redirect;
    Timed([&] { handler->GetResponseHeaders(response.get(), length, redirect); });
    if (response->GetError() != ERR_NONE) {
      End(response->GetError(), false);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.length = length;
      got_.mime_type = response->GetMimeType();
      got_.charset = response->GetCharset();
      if (!redirect.empty())
        got_.redirect_url = redirect;
      got_.status = redirect.empty() ? response->GetStatus() : 307;
    }
    if (redirect.empty())
      Pool(&Flight::ReadStep);
    else if (order_.follow_redirects)
      Redirect(redirect);
    else
      End(ERR_NONE, false);
  }

  // The client follows the redirect and the engine restarts the request for the new address:
  // the first handler is let go (its Cancel is posted first), and the factories are asked
  // anew. No body of the redirect is read.
  void Redirect(const CefString& to) {
    CefRefPtr<CefResourceHandler> handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ended_)
        return;
      ++redirects_;
      if (redirects_ <= kMaxRedirects) {
        handler.swap(handler_);
        const driver::ResourceReceived so_far = got_;
        got_ = driver::ResourceReceived();
        got_.redirect_url = to;
        got_.redirects = redirects_;
        got_.reads = so_far.reads;
        got_.handler_nanos = so_far.handler_nanos;
      }
    }
    if (!handler) {
      End(ERR_TOO_MANY_REDIRECTS, false);
      return;
    }
    PostCancel(handler);
    url_ = to;
    request_ = nullptr;
    Io(&Flight::CreateStep);
  }

  // Settles a Read that the handler finishes later; let go unrun it fails the request.
  class ReadCallback : public CefResourceReadCallback {
   public:
    explicit ReadCallback(std::shared_ptr<Flight> flight) : flight_(std::move(flight)) {}
    ~ReadCallback() override { Settle(ERR_FAILED); }
    void Continue(int bytes_read) override { Settle(bytes_read); }
    void Disconnect() { std::lock_guard<std::mutex> lock(mutex_); flight_ = nullptr; }

   private:
    void Settle(int bytes_read) {
      std::shared_ptr<Flight> flight;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        flight.swap(flight_);
      }
      if (flight) {
        flight->late_read_ = bytes_read;
        flight->Pool(&Flight::ReadSettled);
      }
    }
    std::mutex mutex_;
    std::shared_ptr<Flight> flight_;
    IMPLEMENT_REFCOUNTING(ReadCallback);
  };

  void ReadStep() {
    EngineContract(!OnIoThread(), "Read runs on a loading thread");
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler)
      return;
    CefRefPtr<ReadCallback> callback = new ReadCallback(shared_from_this());
    int bytes_read = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++got_.reads;
    }
    bool result = false;
    const int64 spent = Timed([&] {
      result = handler->Read(buffer_.data(), driver::kReadChunkBytes, bytes_read, callback.get());
    });
    if (result && bytes_read == 0)
      return;
    if (result && bytes_read > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.delivering_read_nanos += spent;
      ++got_.delivering_reads;
    }
    CheckGuard();
    callback->Disconnect();
    if (result) {
      Deliver(bytes_read);
    } else if (bytes_read == -1) {
      // The handler left the body to ReadResponse.
      read_response_callback_ = new ReadResponseCallback(shared_from_this());
      Io(&Flight::ReadResponseStep);
    } else {
      End(bytes_read > 0 ? ERR_FAILED : bytes_read, false);
    }
  }

  void ReadSettled() {
    CheckGuard();
    if (late_read_ > 0)
      Deliver(late_read_);
    else
      End(late_read_, false);
  }

  // n bytes of the buffer arrived; the next Read is posted anew.
  void Deliver(int n) {
    if (!EngineContract(n <= driver::kReadChunkBytes,
                        "a handler reports no more bytes than the read buffer holds")) {
      End(ERR_FAILED, false);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.body.append(buffer_.data(), static_cast<size_t>(n));
    }
    Pool(&Flight::ReadStep);
  }

  void CheckGuard() {
    const auto guard = buffer_.begin() + driver::kReadChunkBytes;
    const bool intact = std::all_of(guard, buffer_.end(), [](char c) { return c == kGuardByte; });
    if (!EngineContract(intact, "a handler wrote past the read buffer"))
      std::fill(guard, buffer_.end(), kGuardByte);
  }

  // Goes on with ReadResponse (Continue) or fails the request (Cancel, or let go unrun).
  class ReadResponseCallback : public CefCallback {
   public:
    explicit ReadResponseCallback(std::shared_ptr<Flight> flight) : flight_(std::move(flight)) {}
    ~ReadResponseCallback() override { Settle(false); }
    void Continue() override { Settle(true); }
    void Cancel() override { Settle(false); }
    void Forget() { std::lock_guard<std::mutex> lock(mutex_); flight_ = nullptr; }

   private:
    void Settle(bool go_on) {
      std::shared_ptr<Flight> flight;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!go_on)
          flight.swap(flight_);
        else
          flight = flight_;
      }
      if (flight)
        flight->Io(go_on ? &Flight::ReadResponseStep : &Flight::ReadResponseCancelled);
    }
    std::mutex mutex_;
    std::shared_ptr<Flight> flight_;
    IMPLEMENT_REFCOUNTING(ReadResponseCallback);
  };

  void ReadResponseStep() {
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler)
      return;
    CefRefPtr<ReadResponseCallback> callback = read_response_callback_;
    if (!callback)
      return;
    int bytes_read = 0;
    bool result = false;
    Timed([&] {
      result =
          handler->ReadResponse(buffer_.data(), driver::kReadChunkBytes, bytes_read, callback.get());
    });
    if (result && bytes_read == 0)
      return;  // the callback's Continue asks again
    CheckGuard();
    callback->Forget();
    read_response_callback_ = nullptr;
    if (result) {
      Deliver(bytes_read);
    } else {
      End(ERR_NONE, false);  // whatever bytes_read says
    }
  }

  void ReadResponseCancelled() {
    read_response_callback_ = nullptr;
    End(ERR_FAILED, false);
  }

  // The request's outcome is settled: the engine detaches the handler and posts its Cancel.
  void End(int error, bool aborted) {
    CefRefPtr<CefResourceHandler> handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ended_)
        return;
      ended_ = true;
      got_.error = error;
      got_.canceled = aborted;
      handler.swap(handler_);
    }
    if (handler)
      PostCancel(handler);
    MaybeFinish();
  }

  // The engine has detached the handler: its Cancel is posted to the IO thread, and the
  // request's outcome waits for it.
  void PostCancel(CefRefPtr<CefResourceHandler> handler) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++cancels_pending_;
    }
    auto self = shared_from_this();
    PostToIo([self, handler]() mutable {
      handler->Cancel();
      // The engine's last reference goes right after Cancel, on this thread.
      handler = nullptr;
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        --self->cancels_pending_;
      }
      self->MaybeFinish();
    });
  }

  // Publishes the outcome once it is settled, Cancel has run and no step is running.
  void MaybeFinish() {
    driver::ResourceReceived got;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!ended_ || cancels_pending_ > 0 || running_ > 0 || published_)
        return;
      published_ = true;
      got = got_;
    }
    open_callback_ = nullptr;
    read_response_callback_ = nullptr;
    request_ = nullptr;
    frame_ = nullptr;
    browser_ = nullptr;
    if (order_.finished)
      order_.finished(got);
    got.finished = true;
    Publish(*load_, [&](driver::ResourceReceived& r) { r = got; });
  }

  const std::shared_ptr<Load> load_;
  const LoadOrder order_;
  // The address asked for now: the order's, or the last redirect's.
  CefString url_;
  // Touched by one step at a time (the steps of a request run in sequence).
  std::vector<char> buffer_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefRequest> request_;
  CefRefPtr<OpenCallback> open_callback_;
  CefRefPtr<ReadResponseCallback> read_response_callback_;
  int64 skip_left_ = 0;
  int64 late_skipped_ = 0;
  int late_read_ = 0;

  std::mutex mutex_;
  CefRefPtr<CefResourceHandler> handler_;
  driver::ResourceReceived got_;
  bool ended_ = false;
  int cancels_pending_ = 0;
  int redirects_ = 0;
  bool published_ = false;
  int running_ = 0;
};

std::shared_ptr<Load> Find(int id) {
  std::lock_guard<std::mutex> lock(g_loads_mutex);
  auto it = g_loads.find(id);
  return it == g_loads.end() ? nullptr : it->second;
}

}  // namespace

bool FactoryServes(const CefString& url) {
  return FindFactory(url).factory != nullptr;
}

bool CustomSchemeAddress(const CefString& url) {
  const CefString scheme = SchemeOf(url);
  return !scheme.empty() && !IsBuiltInScheme(scheme);
}

int StartLoad(LoadOrder order) {
  auto load = std::make_shared<Load>();
  int id;
  {
    std::lock_guard<std::mutex> lock(g_loads_mutex);
    id = g_next_load++;
    g_loads[id] = load;
    if (order.for_page && order.browser_id > 0) {
      const int64 frame_id = order.frame ? order.frame->GetIdentifier() : 0;
      g_page_requests[order.browser_id].push_back(
          driver::PageRequest{id, order.url, order.type, frame_id});
    }
  }
  auto flight = std::make_shared<Flight>(load, std::move(order));
  {
    std::lock_guard<std::mutex> lock(load->mutex);
    load->flight = flight;
  }
  flight->Start();
  return id;
}

namespace driver {

int LoadResource(int browser_id, const CefString& url, cef_resource_type_t type) {
  return LoadResourceFrom(browser_id, url, type, -1);
}

int LoadResourceFrom(int browser_id, const CefString& url, cef_resource_type_t type,
                     int64 first_byte) {
  LoadOrder order;
  order.browser_id = browser_id;
  order.url = url;
  order.type = type;
  order.range_from = first_byte;
  return StartLoad(order);
}

std::vector<PageRequest> PageRequests(int browser_id) {
  std::lock_guard<std::mutex> lock(g_loads_mutex);
  auto it = g_page_requests.find(browser_id);
  return it == g_page_requests.end() ? std::vector<PageRequest>() : it->second;
}

void CancelResource(int id) {
  std::shared_ptr<Load> load = Find(id);
  if (!load)
    return;
  load->cancel_requested = true;
  std::shared_ptr<Flight> flight;
  {
    std::lock_guard<std::mutex> lock(load->mutex);
    flight = load->flight.lock();
  }
  if (flight)
    flight->Abandon();
}

bool AwaitIoThread(int timeout_ms) {
  return AwaitIo(timeout_ms);
}

bool AwaitResource(int id, int timeout_ms, ResourceReceived* out) {
  std::shared_ptr<Load> load = Find(id);
  if (!load)
    return false;
  bool finished;
  {
    std::unique_lock<std::mutex> lock(load->mutex);
    finished = load->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                      [&] { return load->received.finished; });
    if (out)
      *out = load->received;
  }
  if (!finished)
    return false;
  std::lock_guard<std::mutex> lock(g_loads_mutex);
  g_loads.erase(id);
  return true;
}

int LoaderThreads() {
  LoaderPool& pool = Pool();
  std::unique_lock<std::mutex> lock(pool.mutex);
  JoinEnded(pool, lock);
  return static_cast<int>(pool.running.size());
}

}  // namespace driver
}  // namespace cefsim
