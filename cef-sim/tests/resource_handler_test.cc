// A scheme handler as the engine's loader drives it: which thread runs each call, Cancel after
// every request, each answer of Open, Skip, Read and ReadResponse, the response's error and
// redirect, which factory is asked, and when a registration takes effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/driver.h"
#include "cefsim/resources.h"
#include "include/cef_scheme.h"
#include "include/cef_task.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;

namespace {

constexpr int kWaitMs = 5000;

// A one-shot latch with a bounded wait.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Where and in which order the engine called a handler.
struct Trace {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::string> threads;  // "io", "ui" or "pool:<id>"
  int cancels = 0;

  void Add(const std::string& call) {
    std::string where;
    if (CefCurrentlyOn(TID_IO))
      where = "io";
    else if (CefCurrentlyOn(TID_UI))
      where = "ui";
    else
      where = "pool";
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
    threads.push_back(where);
    if (call == "Cancel")
      ++cancels;
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  std::string WhereOf(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    std::string out;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == call && out.find(threads[i]) == std::string::npos)
        out += (out.empty() ? "" : ",") + threads[i];
    }
    return out;
  }
};

// Each call's answer is a script the test sets; the defaults serve `body` at once.
class ScriptedHandler : public CefResourceHandler {
 public:
  explicit ScriptedHandler(std::shared_ptr<Trace> trace) : trace_(std::move(trace)) {}

  std::string body = "0123456789";
  std::function<bool(bool&, CefRefPtr<CefCallback>)> open;
  std::function<bool(CefRefPtr<CefCallback>)> process;
  std::function<bool(int64, int64&, CefRefPtr<CefResourceSkipCallback>)> skip;
  std::function<bool(void*, int, int&, CefRefPtr<CefResourceReadCallback>)> read;
  std::function<bool(void*, int, int&, CefRefPtr<CefCallback>)> read_response;
  std::function<void(CefRefPtr<CefResponse>, CefString&)> headers;
  std::function<void()> on_cancel;
  size_t offset = 0;

  bool Open(CefRefPtr<CefRequest> request, bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    trace_->Add("Open");
    range = request->GetHeaderByName("Range").ToString();
    if (open)
      return open(handle_request, callback);
    handle_request = true;
    return true;
  }
  bool ProcessRequest(CefRefPtr<CefRequest>, CefRefPtr<CefCallback> callback) override {
    trace_->Add("ProcessRequest");
    return process ? process(callback) : CefResourceHandler::ProcessRequest(nullptr, callback);
  }
  void GetResponseHeaders(CefRefPtr<CefResponse> response, int64& length,
                          CefString& redirect) override {
    trace_->Add("GetResponseHeaders");
    response->SetStatus(200);
    response->SetMimeType("text/plain");
    length = -1;
    if (headers)
      headers(response, redirect);
  }
  bool Skip(int64 n, int64& skipped, CefRefPtr<CefResourceSkipCallback> callback) override {
    trace_->Add("Skip");
    return skip ? skip(n, skipped, callback) : CefResourceHandler::Skip(n, skipped, callback);
  }
  bool Read(void* out, int n, int& got, CefRefPtr<CefResourceReadCallback> callback) override {
    trace_->Add("Read");
    if (read)
      return read(out, n, got, callback);
    return Serve(out, n, got);
  }
  bool ReadResponse(void* out, int n, int& got, CefRefPtr<CefCallback> callback) override {
    trace_->Add("ReadResponse");
    if (read_response)
      return read_response(out, n, got, callback);
    return CefResourceHandler::ReadResponse(out, n, got, callback);
  }
  void Cancel() override {
    trace_->Add("Cancel");
    if (on_cancel)
      on_cancel();
  }

  // Copies the next bytes of `body`; false with 0 at its end.
  bool Serve(void* out, int n, int& got) {
    got = static_cast<int>(std::min<size_t>(static_cast<size_t>(n), body.size() - offset));
    std::memcpy(out, body.data() + offset, static_cast<size_t>(got));
    offset += static_cast<size_t>(got);
    return got > 0;
  }

  std::string range;

 private:
  std::shared_ptr<Trace> trace_;
  IMPLEMENT_REFCOUNTING(ScriptedHandler);
};

// Gives each request a handler set up by `setup`, or none when `setup` is empty.
class ScriptedFactory : public CefSchemeHandlerFactory {
 public:
  explicit ScriptedFactory(std::shared_ptr<Trace> trace, std::string name = "")
      : trace_(std::move(trace)), name_(std::move(name)) {}
  std::function<void(ScriptedHandler&)> setup = [](ScriptedHandler&) {};
  std::function<void()> in_create;
  std::atomic<int> creates{0};
  std::mutex urls_mutex;
  std::vector<std::string> urls;  // each Create's request address

  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                       const CefString&, CefRefPtr<CefRequest> request) override {
    trace_->Add("Create" + name_);
    ++creates;
    {
      std::lock_guard<std::mutex> lock(urls_mutex);
      urls.push_back(request->GetURL().ToString());
    }
    if (in_create)
      in_create();
    if (!setup)
      return nullptr;
    CefRefPtr<ScriptedHandler> handler = new ScriptedHandler(trace_);
    setup(*handler);
    return handler.get();
  }

 private:
  std::shared_ptr<Trace> trace_;
  std::string name_;
  IMPLEMENT_REFCOUNTING(ScriptedFactory);
};

class ResourceHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cefsim_test::StartEngineWithContext());
    trace = std::make_shared<Trace>();
    factory = new ScriptedFactory(trace);
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("brivon", "", factory.get()));
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app", factory.get()));
    ASSERT_TRUE(driver::AwaitIoThread(kWaitMs));
  }
  void TearDown() override { CefShutdown(); }

  static driver::ResourceReceived Load(const std::string& url, int64 from = -1) {
    driver::ResourceReceived got;
    EXPECT_TRUE(driver::AwaitResource(driver::LoadResourceFrom(0, url, RT_IMAGE, from), kWaitMs, &got))
        << url;
    return got;
  }

  std::shared_ptr<Trace> trace;
  CefRefPtr<ScriptedFactory> factory;
};

TEST_F(ResourceHandlerTest, CreateHeadersAndCancelRunOnOneIoThreadOpenAndReadOnLoadingThreads) {
  factory->setup = [](ScriptedHandler& h) { h.body = std::string(3 * driver::kReadChunkBytes, 'x'); };
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i)
    ids.push_back(driver::LoadResource(0, "brivon://app/" + std::to_string(i), RT_IMAGE));
  for (int id : ids) {
    driver::ResourceReceived got;
    ASSERT_TRUE(driver::AwaitResource(id, kWaitMs, &got));
    EXPECT_EQ(got.body.size(), 3u * driver::kReadChunkBytes);
  }
  EXPECT_EQ(trace->WhereOf("Create"), "io");
  EXPECT_EQ(trace->WhereOf("GetResponseHeaders"), "io");
  EXPECT_EQ(trace->WhereOf("Cancel"), "io");
  EXPECT_EQ(trace->WhereOf("Open"), "pool");
  EXPECT_EQ(trace->WhereOf("Read"), "pool");
}

// Cancel comes exactly once for every handler, as its last call, however the request ended.
struct EndCase {
  const char* name;
  std::function<void(ScriptedHandler&)> setup;
  std::vector<std::string> calls;
  int error;
};

TEST_F(ResourceHandlerTest, CancelIsTheLastCallOfEveryRequestCompletedOrNot) {
  const EndCase cases[] = {
      {"completed", [](ScriptedHandler&) {},
       {"Create", "Open", "GetResponseHeaders", "Read", "Read", "Cancel"}, 0},
      {"open refused", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback>) { handle = true; return false; };
       }, {"Create", "Open", "Cancel"}, ERR_UNKNOWN_URL_SCHEME},
      {"read failed", [](ScriptedHandler& h) {
         h.read = [](void*, int, int& got, CefRefPtr<CefResourceReadCallback>) { got = -7; return false; };
       }, {"Create", "Open", "GetResponseHeaders", "Read", "Cancel"}, ERR_TIMED_OUT},
      {"headers failed", [](ScriptedHandler& h) {
         h.headers = [](CefRefPtr<CefResponse> r, CefString&) { r->SetError(ERR_FILE_NOT_FOUND); };
       }, {"Create", "Open", "GetResponseHeaders", "Cancel"}, ERR_FILE_NOT_FOUND},
  };
  for (const EndCase& c : cases) {
    trace->calls.clear();
    trace->threads.clear();
    factory->setup = c.setup;
    driver::ResourceReceived got = Load("brivon://app/end");
    EXPECT_EQ(trace->Calls(), c.calls) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
    EXPECT_FALSE(got.canceled) << c.name << ": the request ended by itself";
  }
}

TEST_F(ResourceHandlerTest, AnAbandonedRequestIsCancelledOnTheIoThreadWhileItsReadStillRuns) {
  Gate reading, cancelled;
  std::atomic<bool> read_running{false};
  std::atomic<bool> cancel_overlapped{false};
  factory->setup = [&](ScriptedHandler& h) {
    h.read = [&](void* out, int n, int& got, CefRefPtr<CefResourceReadCallback>) {
      read_running = true;
      reading.Open();
      EXPECT_TRUE(cancelled.Wait());
      read_running = false;
      got = std::min(n, 4);
      std::memset(out, 'r', static_cast<size_t>(got));
      return true;
    };
    h.on_cancel = [&] {
      cancel_overlapped = read_running.load();
      cancelled.Open();
    };
  };
  const int id = driver::LoadResource(0, "brivon://app/slow", RT_IMAGE);
  ASSERT_TRUE(reading.Wait());
  driver::CancelResource(id);
  driver::ResourceReceived got;
  ASSERT_TRUE(driver::AwaitResource(id, kWaitMs, &got));
  EXPECT_TRUE(cancel_overlapped) << "Cancel ran while the Read was still running";
  EXPECT_TRUE(got.canceled);
  EXPECT_EQ(got.error, ERR_ABORTED);
  EXPECT_EQ(trace->cancels, 1);
  const std::vector<std::string> calls = trace->Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"Read", "Cancel"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Read"), 1) << "no Read after Cancel";
}

// Open's answers: at once, later through the callback from another thread, or through
// ProcessRequest on the IO thread. A request that is not opened fails: with
// ERR_UNKNOWN_URL_SCHEME for a custom scheme, ERR_FAILED for a built-in one.
struct OpenCase {
  const char* name;
  std::function<void(ScriptedHandler&)> setup;
  bool served;
};

void ContinueLater(CefRefPtr<CefCallback> callback, bool go_on) {
  std::thread([callback, go_on] {
    if (go_on)
      callback->Continue();
    else
      callback->Cancel();
  }).detach();
}

TEST_F(ResourceHandlerTest, OpenAnswersAsTheEngineTakesThem) {
  const OpenCase cases[] = {
      {"true, handled", [](ScriptedHandler&) {}, true},
      {"true, not handled, continued later", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback> cb) { handle = false; ContinueLater(cb, true); return true; };
       }, true},
      {"true, not handled, cancelled later", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback> cb) { handle = false; ContinueLater(cb, false); return true; };
       }, false},
      {"true, not handled, callback let go", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback>) { handle = false; return true; };
       }, false},
      {"false, handled", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback>) { handle = true; return false; };
       }, false},
      {"false, not handled: ProcessRequest's default", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback>) { handle = false; return false; };
       }, false},
      {"false, not handled: ProcessRequest continues", [](ScriptedHandler& h) {
         h.open = [](bool& handle, CefRefPtr<CefCallback>) { handle = false; return false; };
         h.process = [](CefRefPtr<CefCallback> cb) {
           EXPECT_TRUE(CefCurrentlyOn(TID_IO));
           cb->Continue();
           return true;
         };
       }, true},
  };
  for (const OpenCase& c : cases) {
    factory->setup = c.setup;
    for (const char* url : {"brivon://app/open", "https://app/open"}) {
      driver::ResourceReceived got = Load(url);
      const int failure = std::string(url).rfind("brivon", 0) == 0 ? ERR_UNKNOWN_URL_SCHEME : ERR_FAILED;
      EXPECT_EQ(got.error, c.served ? 0 : failure) << c.name << " " << url;
      EXPECT_EQ(got.body, c.served ? "0123456789" : "") << c.name << " " << url;
    }
  }
  EXPECT_EQ(trace->WhereOf("ProcessRequest"), "io");
}

// Read's answers, and ReadResponse's where Read leaves the body to it.
struct ReadCase {
  const char* name;
  std::function<bool(void*, int, int&, CefRefPtr<CefResourceReadCallback>)> read;
  std::function<bool(void*, int, int&, CefRefPtr<CefCallback>)> read_response;
  std::string body;
  int error;
};

bool Once(const char* text, void* out, int& got, bool& done) {
  if (done) {
    got = 0;
    return false;
  }
  done = true;
  got = static_cast<int>(std::strlen(text));
  std::memcpy(out, text, static_cast<size_t>(got));
  return true;
}

TEST_F(ResourceHandlerTest, ReadAnswersAsTheEngineTakesThem) {
  auto fixed = [](bool result, int count) {
    return [result, count](void*, int, int& got, CefRefPtr<CefResourceReadCallback>) {
      got = count;
      return result;
    };
  };
  auto later = [](int count) {
    return [count](void* out, int, int& got, CefRefPtr<CefResourceReadCallback> cb) {
      got = 0;
      std::thread([out, cb, count] {
        if (count > 0)
          std::memcpy(out, "late!", static_cast<size_t>(count));
        cb->Continue(count);
      }).detach();
      return true;
    };
  };
  auto first_late_then_end = [](void* out, int, int& got, CefRefPtr<CefResourceReadCallback> cb) {
    static std::atomic<int> calls{0};
    got = 0;
    if (calls++ % 2 == 1)
      return false;
    std::thread([out, cb] {
      std::memcpy(out, "late!", 5);
      cb->Continue(5);
    }).detach();
    return true;
  };
  const ReadCase cases[] = {
      {"false, 0: the end", fixed(false, 0), nullptr, "", 0},
      {"false, -7: that error", fixed(false, -7), nullptr, "", ERR_TIMED_OUT},
      {"false, 5: ERR_FAILED, nothing delivered", fixed(false, 5), nullptr, "", ERR_FAILED},
      {"false, -1: ReadResponse's default ends the body", fixed(false, -1), nullptr, "", 0},
      {"false, -1: ReadResponse delivers", fixed(false, -1),
       [](void* out, int, int& got, CefRefPtr<CefCallback>) {
         EXPECT_TRUE(CefCurrentlyOn(TID_IO));
         static bool done = false;
         return Once("from io", out, got, done);
       }, "from io", 0},
      {"false, -1: ReadResponse waits, then cancels", fixed(false, -1),
       [](void*, int, int& got, CefRefPtr<CefCallback> cb) {
         got = 0;
         std::thread([cb] { cb->Cancel(); }).detach();
         return true;
       }, "", ERR_FAILED},
      {"true, 0: continued later with 5 bytes, then the end", first_late_then_end, nullptr, "late!", 0},
      {"true, 0: continued later with 0", later(0), nullptr, "", 0},
      {"true, 0: continued later with -7", later(-7), nullptr, "", ERR_TIMED_OUT},
      {"true, 0: callback let go", [](void*, int, int& got, CefRefPtr<CefResourceReadCallback>) {
         got = 0;
         return true;
       }, nullptr, "", ERR_FAILED},
  };
  for (const ReadCase& c : cases) {
    factory->setup = [&](ScriptedHandler& h) {
      h.read = c.read;
      h.read_response = c.read_response;
    };
    driver::ResourceReceived got = Load("brivon://app/read");
    EXPECT_EQ(got.body, c.body) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
  }
}

TEST_F(ResourceHandlerTest, AWritePastTheReadBufferOrALargerCountIsAContractViolation) {
  const size_t before = driver::ContractViolations();
  factory->setup = [](ScriptedHandler& h) {
    h.read = [](void*, int n, int& got, CefRefPtr<CefResourceReadCallback>) {
      got = n + 1;
      return true;
    };
  };
  EXPECT_EQ(Load("brivon://app/too-many").error, ERR_FAILED);
  EXPECT_EQ(driver::ContractViolations(), before + 1);
  factory->setup = [](ScriptedHandler& h) {
    h.read = [](void* out, int n, int& got, CefRefPtr<CefResourceReadCallback>) {
      static_cast<char*>(out)[n] = 0;
      got = 0;
      return false;
    };
  };
  Load("brivon://app/past-the-end");
  EXPECT_EQ(driver::ContractViolations(), before + 2);
}

// Busy for at least `span` of the steady clock, as a handler doing work would be.
void Busy(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// The sums benchmarks read: every call from Create to the last Read counts, Cancel does not,
// and the delivering Reads are counted apart.
TEST_F(ResourceHandlerTest, TheTimeInsideTheHandlersCallsIsSummedFromCreateToTheLastRead) {
  constexpr auto kWork = std::chrono::milliseconds(4);
  constexpr auto kCancelWork = std::chrono::milliseconds(400);
  const auto nanos = [](std::chrono::milliseconds span) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  };
  factory->in_create = [&] { Busy(kWork); };
  factory->setup = [&](ScriptedHandler& h) {
    h.body = std::string(2 * driver::kReadChunkBytes, 'x');
    h.open = [&](bool& handle, CefRefPtr<CefCallback>) {
      Busy(kWork);
      handle = true;
      return true;
    };
    h.read = [&](void* out, int n, int& got, CefRefPtr<CefResourceReadCallback>) {
      const bool more = h.Serve(out, n, got);
      if (more)
        Busy(kWork);
      return more;
    };
    h.on_cancel = [&] { Busy(kCancelWork); };
  };
  driver::ResourceReceived got = Load("brivon://app/timed");
  factory->in_create = nullptr;
  ASSERT_EQ(got.error, 0);
  EXPECT_EQ(got.reads, 3);
  EXPECT_EQ(got.delivering_reads, 2);
  EXPECT_GE(got.delivering_read_nanos, 2 * nanos(kWork));
  EXPECT_GE(got.handler_nanos, got.delivering_read_nanos + 2 * nanos(kWork))
      << "Create and Open count";
  EXPECT_LT(got.handler_nanos, nanos(kCancelWork)) << "Cancel does not count";
}

TEST_F(ResourceHandlerTest, ARangeRequestSkipsBetweenOpenAndTheHeaders) {
  std::string range;
  factory->setup = [&](ScriptedHandler& h) {
    h.skip = [&h](int64 n, int64& skipped, CefRefPtr<CefResourceSkipCallback> cb) {
      EXPECT_FALSE(CefCurrentlyOn(TID_IO));
      // Two bytes at a time, the second time later from another thread.
      if (h.offset == 2) {
        skipped = 0;
        h.offset += 2;
        std::thread([cb] { cb->Continue(2); }).detach();
        return true;
      }
      skipped = std::min<int64>(n, 2);
      h.offset += static_cast<size_t>(skipped);
      return true;
    };
  };
  driver::ResourceReceived got = Load("brivon://app/range", 6);
  EXPECT_EQ(got.body, "6789");
  std::vector<std::string> calls = trace->Calls();
  EXPECT_EQ(calls, (std::vector<std::string>{"Create", "Open", "Skip", "Skip", "Skip",
                                             "GetResponseHeaders", "Read", "Read", "Cancel"}));

  factory->setup = [](ScriptedHandler&) {};
  EXPECT_EQ(Load("brivon://app/range", 3).error, ERR_REQUEST_RANGE_NOT_SATISFIABLE)
      << "Skip's default";
  EXPECT_EQ(Load("brivon://app/whole").body, "0123456789") << "no Range, no Skip";
}

TEST_F(ResourceHandlerTest, TheResponsesErrorFailsTheRequest) {
  factory->setup = [](ScriptedHandler& h) {
    h.headers = [](CefRefPtr<CefResponse> r, CefString&) { r->SetError(ERR_FILE_NOT_FOUND); };
  };
  driver::ResourceReceived failed = Load("brivon://app/missing");
  EXPECT_EQ(failed.error, ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(failed.body.empty());
}

// A redirect from GetResponseHeaders is a 307 that the client follows: the engine drops the
// first loader (the handler's Cancel) and restarts the request for the new address, whose
// factory is asked anew on the IO thread; the redirect's body is never read.
TEST_F(ResourceHandlerTest, ARedirectFromTheHeadersRestartsTheRequestAtTheNewAddress) {
  struct Case {
    const char* name;
    int redirecting;  // how many handlers redirect before one serves
    const char* to;   // where each redirect goes
    int error;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> redirect = {"Create", "Open", "GetResponseHeaders", "Cancel"};
  const std::vector<std::string> serve = {"Create", "Open", "GetResponseHeaders",
                                          "Read", "Read", "Cancel"};
  std::vector<std::string> followed = redirect;
  followed.insert(followed.end(), serve.begin(), serve.end());
  std::vector<std::string> unknown = redirect;
  const Case cases[] = {
      {"followed to a served address", 1, "brivon://app/new", 0, followed},
      {"to a custom scheme no factory serves", 1, "unregistered://app/new",
       ERR_UNKNOWN_URL_SCHEME, unknown},
      {"a loop, given up after the network stack's limit", 1000, "brivon://app/old",
       ERR_TOO_MANY_REDIRECTS, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> lock(trace->mutex);
      trace->calls.clear();
      trace->threads.clear();
    }
    {
      std::lock_guard<std::mutex> lock(factory->urls_mutex);
      factory->urls.clear();
    }
    auto made = std::make_shared<std::atomic<int>>(0);
    const std::string to = c.to;
    const int redirecting = c.redirecting;
    factory->setup = [made, to, redirecting](ScriptedHandler& h) {
      if (++*made > redirecting)
        return;
      h.headers = [to](CefRefPtr<CefResponse>, CefString& redirect) { redirect = to; };
      h.read = [](void*, int, int&, CefRefPtr<CefResourceReadCallback>) -> bool {
        ADD_FAILURE() << "a redirect's body is read";
        return false;
      };
    };
    driver::ResourceReceived got = Load("brivon://app/old");
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.redirect_url.ToString(), to);
    if (c.error == ERR_TOO_MANY_REDIRECTS) {
      // The network stack follows 20 redirects and fails the 21st.
      EXPECT_EQ(*made, 21) << "the first request and each redirect followed";
      const std::vector<std::string> calls = trace->Calls();
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "Cancel"), *made)
          << "every handler let go with its Cancel";
      continue;
    }
    EXPECT_EQ(got.redirects, 1);
    EXPECT_EQ(trace->Calls(), c.calls);
    EXPECT_EQ(trace->WhereOf("Cancel"), "io");
    std::lock_guard<std::mutex> lock(factory->urls_mutex);
    if (c.error == 0) {
      EXPECT_EQ(got.status, 200);
      EXPECT_EQ(got.body, "0123456789");
      EXPECT_EQ(factory->urls, (std::vector<std::string>{"brivon://app/old", "brivon://app/new"}));
    } else {
      EXPECT_EQ(factory->urls, (std::vector<std::string>{"brivon://app/old"}));
    }
  }
}

TEST_F(ResourceHandlerTest, TheExactHostsFactoryIsPreferredAndAnUnservedCustomSchemeIsUnknown) {
  auto any_host = new ScriptedFactory(trace, " any");
  auto exact = new ScriptedFactory(trace, " exact");
  // The empty-domain registration first: the order does not decide.
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "", any_host));
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "host.test", exact));
  ASSERT_TRUE(driver::AwaitIoThread(kWaitMs));
  Load("https://host.test/a");
  Load("https://other.test/a");
  std::vector<std::string> creates;
  for (const std::string& call : trace->Calls()) {
    if (call.rfind("Create", 0) == 0)
      creates.push_back(call);
  }
  EXPECT_EQ(creates, (std::vector<std::string>{"Create exact", "Create any"}));

  factory->setup = nullptr;
  EXPECT_EQ(Load("brivon://app/declined").error, ERR_UNKNOWN_URL_SCHEME);
  EXPECT_EQ(Load("unregistered://app/x").error, ERR_UNKNOWN_URL_SCHEME);
  driver::ResourceReceived built_in = Load("https://app/declined");
  EXPECT_FALSE(built_in.offered) << "the engine goes on with its network";
}

TEST_F(ResourceHandlerTest, ARegistrationTakesEffectOnTheIoThreadAMomentLater) {
  // The IO thread is held inside a Create while the registration is made.
  Gate in_create, release;
  factory->in_create = [&] {
    in_create.Open();
    EXPECT_TRUE(release.Wait());
  };
  const int held = driver::LoadResource(0, "brivon://app/hold", RT_IMAGE);
  ASSERT_TRUE(in_create.Wait());
  auto replacement = std::make_shared<Trace>();
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("brivon", "", new ScriptedFactory(replacement)));
  const int next = driver::LoadResource(0, "brivon://app/next", RT_IMAGE);
  release.Open();
  ASSERT_TRUE(driver::AwaitResource(held, kWaitMs, nullptr));
  ASSERT_TRUE(driver::AwaitResource(next, kWaitMs, nullptr));
  EXPECT_EQ(factory->creates, 1) << "the held request was looked up before the registration";
  EXPECT_EQ(replacement->Calls().front(), "Create");

  // Made off the UI thread, it waits for a loop iteration first.
  auto off_ui = std::make_shared<Trace>();
  std::thread([&] {
    EXPECT_TRUE(CefRegisterSchemeHandlerFactory("https", "late", new ScriptedFactory(off_ui)));
  }).join();
  ASSERT_TRUE(driver::AwaitIoThread(kWaitMs));
  EXPECT_FALSE(Load("https://late/x").offered);
  CefDoMessageLoopWork();
  ASSERT_TRUE(driver::AwaitIoThread(kWaitMs));
  EXPECT_TRUE(Load("https://late/x").offered);
}

}  // namespace
