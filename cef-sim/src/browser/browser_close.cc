// A browser's DevTools and its closing: CloseBrowser, DoClose and OnBeforeClose, the page's
// beforeunload step, the browser's window, and what a closed browser lets go of.
//
// Threads: every step here runs on the UI thread; CloseBrowser made elsewhere is posted there.

#include <utility>

#include "src/browser/browser_impl.h"
#include "include/cef_task.h"
#include "src/browser/browser_registry.h"
#include "src/engine.h"
#include "src/engine_check.h"
#include "src/native_windows.h"

namespace cefsim {

// --- DevTools ------------------------------------------------------------------------------

void BrowserImpl::ShowDevTools(const CefWindowInfo& windowInfo,
                               CefRefPtr<CefClient> client,
                               const CefBrowserSettings& settings,
                               const CefPoint& /*inspect_element_at*/) {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    ++show_devtools_calls_;
    // Open already: the engine only brings its window to the front.
    if (devtools_)
      return;
  }
  BrowserParams params;
  params.window_info = windowInfo;
  params.client = client;
  params.settings = settings;
  params.is_popup = true;
  params.opener_window = window_;
  params.inspected_id = identifier_;
  CefRefPtr<BrowserImpl> devtools =
      CreateBrowserNow(params, "devtools://devtools/devtools_app.html");
  if (!devtools)
    return;
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  devtools_ = devtools;
}

void BrowserImpl::CloseDevTools() {
  CefRefPtr<BrowserImpl> devtools;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    devtools.swap(devtools_);
  }
  if (devtools)
    devtools->CloseBrowser(true);
}

bool BrowserImpl::HasDevTools() {
  if (!OnUiThreadOnly("HasDevTools"))
    return false;
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return devtools_ != nullptr;
}

// --- closing ---------------------------------------------------------------------------------
//
// On the UI thread CloseBrowser works inside the call: a page without beforeunload or unload
// handlers goes at once to DoClose and, for a windowless browser, OnBeforeClose. A page with
// such handlers runs them first, in later loop iterations, and may keep the browser (the
// user stays). A child-window browser whose DoClose agrees gets its close notification sent
// to the top-level window that holds its window; OnBeforeClose comes when its own window is
// destroyed.

void BrowserImpl::CloseBrowser(bool force_close) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<BrowserImpl> self = this;
    PostTask([self, force_close]() { self->CloseBrowser(force_close); });
    return;
  }
  bool ask_page;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    ++close_requests_;
    if (closed_)
      return;
    const bool windowless = window_info_.windowless_rendering_enabled != 0;
    // A close already under way goes on; force only turns a pending one into an accepted one.
    if (closing_ != Closing::kNone && (windowless || !window_destroyed_)) {
      if (force_close && closing_ == Closing::kPending)
        closing_ = Closing::kAccepted;
      return;
    }
    if (closing_ != Closing::kAccepted)
      closing_ = force_close ? Closing::kAccepted : Closing::kPending;
    ask_page = !window_destroyed_ && has_document_ && unload_handlers_;
  }
  if (!ask_page) {
    CloseContents();
    return;
  }
  CefRefPtr<BrowserImpl> self = this;
  RunBeforeUnload(true, false, [self](bool leave) {
    {
      std::lock_guard<std::mutex> lock(BrowsersMutex());
      if (self->closed_)
        return;
      // Forced meanwhile: the page's answer no longer counts.
      if (!leave && self->closing_ != Closing::kAccepted) {
        self->closing_ = Closing::kNone;
        return;
      }
    }
    // The unload handler runs; the close goes on in a later iteration.
    self->PostTask([self]() { self->CloseContents(); });
  });
}

bool BrowserImpl::TryCloseBrowser() {
  if (!OnUiThreadOnly("TryCloseBrowser"))
    return false;
  Closing state;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return true;
    state = closing_;
  }
  if (state == Closing::kAccepted)
    return true;
  if (state == Closing::kNone)
    CloseBrowser(false);
  return false;
}

void BrowserImpl::CloseContents() {
  bool ask;
  bool windowless = window_info_.windowless_rendering_enabled != 0;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    // A browser whose window is gone can no longer refuse.
    ask = windowless || !window_destroyed_;
  }
  bool close = true;
  if (ask) {
    if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpan())
      close = !handler->DoClose(this);
  }
  bool destroy;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    if (!close) {
      // The client keeps the browser; a later CloseBrowser starts over.
      closing_ = Closing::kNone;
      return;
    }
    closing_ = Closing::kAccepted;
    destroy = windowless || window_destroyed_;
  }
  if (destroy)
    DestroyBrowser();
  else
    SendCloseNotification();
}

void BrowserImpl::SendCloseNotification() {
  const uintptr_t root = Windows().RootOf(window_);
  if (root == 0)
    return;
  if (root == window_) {
    // A top-level window of the engine's own (a popup, DevTools): its window procedure
    // takes the notification and destroys the window.
    PostTask([root]() { DestroyWindowTree(root); });
    return;
  }
  // The client's window gets WM_CLOSE; the stand-in records it rather than sending it.
  RecordCloseNotification(root);
}

void BrowserImpl::WindowDestroyed() {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || window_destroyed_)
      return;
    window_destroyed_ = true;
    if (closing_ != Closing::kAccepted)
      closing_ = Closing::kAccepted;
  }
  // As CloseBrowser(true) from the destruction: no DoClose, no page step.
  CloseContents();
}

void BrowserImpl::DestroyBrowser() {
  CefRefPtr<BrowserImpl> devtools;
  CefRefPtr<BrowserImpl> inspected;
  std::function<void(bool)> dialog;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    // What loads stops without further events: the page goes with the browser.
    navigation_ = nullptr;
    deferred_navigation_ = nullptr;
    dialog.swap(dialog_);
    devtools.swap(devtools_);
    if (inspected_id_)
      inspected = Browsers().Find(inspected_id_);
  }
  // The inspected browser's DevTools go with it.
  if (devtools)
    devtools->CloseBrowser(true);
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpan())
    handler->OnBeforeClose(this);
  // The renderer's documents go with the browser; no renderer outlives it.
  EndRenderer();
  CefRefPtr<CefClient> client;
  CefRefPtr<FrameImpl> main_frame;
  std::vector<CefRefPtr<FrameImpl>> subframes;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    closed_ = true;
    loading_ = false;
    client.swap(client_);
    main_frame.swap(main_frame_);
    subframes.swap(subframes_);
    if (main_frame)
      main_frame->Detach();
    for (const CefRefPtr<FrameImpl>& frame : subframes)
      frame->Detach();
    if (inspected && inspected->devtools_.get() == this)
      inspected->devtools_ = nullptr;
  }
  if (window_ && !window_destroyed_)
    DestroyWindowTree(window_);
  // client, frames, the dialog and the inspected browser are released here, outside the lock.
}

// --- the page's beforeunload step ---------------------------------------------------------

void BrowserImpl::SetUnloadHandlers(bool handlers, bool confirm) {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  unload_handlers_ = handlers || confirm;
  confirms_leaving_ = confirm;
}

void BrowserImpl::RunBeforeUnload(bool for_close,
                                  bool is_reload,
                                  std::function<void(bool)> done) {
  CefRefPtr<BrowserImpl> self = this;
  // The renderer runs the page's handler and answers in a later iteration.
  PostTask([self, for_close, is_reload, done]() {
    bool confirm;
    {
      std::lock_guard<std::mutex> lock(BrowsersMutex());
      if (self->closed_)
        return;
      // A forced close does not ask the user.
      confirm = self->confirms_leaving_ && !(for_close && self->closing_ == Closing::kAccepted);
    }
    if (confirm)
      self->ShowBeforeUnloadDialog(is_reload, done);
    else
      done(true);
  });
}

namespace {

// The engine's wording of the question, whoever shows it.
constexpr char kBeforeUnloadQuestion[] = "Is it OK to leave/reload this page?";

// The client's answer to the beforeunload question, taken once and given on the UI thread.
// A callback the client lets go of unanswered answers "stay".
class BeforeUnloadCallback : public CefJSDialogCallback {
 public:
  explicit BeforeUnloadCallback(std::function<void(bool)> done) : done_(std::move(done)) {}
  ~BeforeUnloadCallback() override { Answer(false); }

  void Continue(bool success, const CefString& /*user_input*/) override { Answer(success); }

  // The client declined to show a dialog: the answer goes back to the engine, unless the
  // client already gave it.
  std::function<void(bool)> Disconnect() { return Take(); }

 private:
  std::function<void(bool)> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::function<void(bool)> done;
    done.swap(done_);
    return done;
  }

  void Answer(bool leave) {
    std::function<void(bool)> done = Take();
    if (!done)
      return;
    if (CefCurrentlyOn(TID_UI))
      done(leave);
    else
      UiQueue().Post([done, leave]() { done(leave); }, Clock::duration::zero());
  }

  std::mutex mutex_;
  std::function<void(bool)> done_;
  IMPLEMENT_REFCOUNTING(BeforeUnloadCallback);
};

}  // namespace

void BrowserImpl::ShowBeforeUnloadDialog(bool is_reload, std::function<void(bool)> done) {
  CefRefPtr<CefClient> c = client();
  if (CefRefPtr<CefJSDialogHandler> handler = c ? c->GetJSDialogHandler() : nullptr) {
    CefRefPtr<BeforeUnloadCallback> callback = new BeforeUnloadCallback(std::move(done));
    if (handler->OnBeforeUnloadDialog(this, kBeforeUnloadQuestion, is_reload, callback.get()))
      return;
    done = callback->Disconnect();
    if (!done)
      return;
  }
  // The engine's own modal dialog, which the driver answers as the user.
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  dialog_ = std::move(done);
}

bool BrowserImpl::AnswerBeforeUnload(bool leave) {
  std::function<void(bool)> done;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !dialog_)
      return false;
    done.swap(dialog_);
  }
  CefRefPtr<CefClient> c = client();
  if (CefRefPtr<CefJSDialogHandler> handler = c ? c->GetJSDialogHandler() : nullptr)
    handler->OnDialogClosed(this);
  done(leave);
  return true;
}

bool BrowserImpl::before_unload_dialog_showing() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return !closed_ && dialog_ != nullptr;
}

bool BrowserImpl::Abandon() {
  CefRefPtr<CefClient> client;
  CefRefPtr<FrameImpl> main_frame;
  std::vector<CefRefPtr<FrameImpl>> subframes;
  CefRefPtr<BrowserImpl> devtools;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return false;
    closed_ = true;
    loading_ = false;
    navigation_ = nullptr;
    client.swap(client_);
    main_frame.swap(main_frame_);
    subframes.swap(subframes_);
    devtools.swap(devtools_);
    if (main_frame)
      main_frame->Detach();
    for (const CefRefPtr<FrameImpl>& frame : subframes)
      frame->Detach();
  }
  EndRenderer();
  if (window_)
    Windows().DestroyTree(window_);
  return true;
}

}  // namespace cefsim
