// Navigations of a browser's frames, with the engine's events in the engine's order:
//   OnLoadingStateChange(true)                inside the client's call (not repeated)
//   [the current page's beforeunload step]    later, only when a page is showing
//   OnBeforeBrowse(main)                      true: OnLoadError(ERR_ABORTED), loading ends
//   OnLoadStart(main), OnAddressChange        the document commits (a later iteration)
//   OnTitleChange                             when the document sets a new title
//   per subframe: OnBeforeBrowse, OnLoadStart, OnLoadEnd
//   OnLoadEnd(main)
//   OnLoadingStateChange(false), OnTitleChange   every time loading stops
// A navigation that fails before it commits gives OnLoadError instead of the commit. Held
// loads (driver) pause after the commit. A new navigation of the main frame overtakes the
// one in progress: one not yet committed ends with OnLoadError(ERR_ABORTED) at once, a
// committed document still loading stops when the new one commits.
//
// Threads: everything here runs on the UI thread; a call made elsewhere is posted there.
// After every client callback the navigation checks that it is still the browser's
// current one, since the callback may have stopped it or closed the browser.

#include <utility>

#include "include/cef_task.h"
#include "src/browser/browser_impl.h"
#include "src/browser/browser_registry.h"
#include "src/browser/navigation.h"
#include "src/download/response_download.h"
#include "src/page/page_requests.h"
#include "src/request_impl.h"

namespace cefsim {
namespace {

// The engine's short names of its error codes.
const char kAbortedText[] = "ERR_ABORTED";
const char kNameNotResolvedText[] = "ERR_NAME_NOT_RESOLVED";

std::string WithoutFragment(const std::string& url) {
  return url.substr(0, url.find('#'));
}

// "scheme://host:port" of a hierarchical address; empty for others.
std::string OriginOf(const std::string& url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos || scheme_end == 0)
    return std::string();
  return url.substr(0, url.find_first_of("/?#", scheme_end + 3));
}

// The address as the engine shows it for a document without a title: no user name or
// password, no leading "http://", no slash after a bare host, only the file name of a file.
std::string DisplayedAddress(std::string url) {
  if (url.compare(0, 7, "file://") == 0) {
    size_t slash = url.find_last_of('/');
    return url.substr(slash + 1);
  }
  size_t scheme_end = url.find("://");
  if (scheme_end != std::string::npos) {
    size_t host_start = scheme_end + 3;
    size_t host_end = url.find_first_of("/?#", host_start);
    size_t at = url.rfind('@', host_end == std::string::npos ? url.size() : host_end);
    if (at != std::string::npos && at >= host_start)
      url.erase(host_start, at + 1 - host_start);
  }
  if (url.compare(0, 7, "http://") == 0)
    url.erase(0, 7);
  size_t first_slash = url.find('/', url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
  if (first_slash != std::string::npos && first_slash + 1 == url.size())
    url.erase(first_slash);
  return url;
}

}  // namespace

// --- deferred navigation calls -------------------------------------------------------------

BrowserImpl::DeferNavigation::DeferNavigation(BrowserImpl* browser) : browser_(browser) {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  ++browser_->navigation_locks_;
}

BrowserImpl::DeferNavigation::~DeferNavigation() {
  std::function<void()> work;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (--browser_->navigation_locks_ == 0)
      work.swap(browser_->deferred_navigation_);
  }
  if (work)
    browser_->PostTask(std::move(work));
}

bool BrowserImpl::DeferIfLocked(std::function<void()> work) {
  if (!CefCurrentlyOn(TID_UI)) {
    PostTask(std::move(work));
    return true;
  }
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  if (navigation_locks_ == 0)
    return false;
  deferred_navigation_ = std::move(work);
  return true;
}

// --- what the client asks for ----------------------------------------------------------------

void BrowserImpl::StartNavigation(const CefString& url,
                                  bool from_string,
                                  cef_transition_type_t transition) {
  std::shared_ptr<Navigation> navigation = std::make_shared<Navigation>();
  navigation->kind = from_string ? Navigation::Kind::kString : Navigation::Kind::kLoad;
  navigation->url = url;
  navigation->transition = transition;
  if (from_string) {
    // The renderer shows the text itself: no request, and the events come once the
    // renderer has it.
    CefRefPtr<BrowserImpl> self = this;
    PostTask([self, navigation]() { self->RequestNavigation(navigation); });
    return;
  }
  RequestNavigation(navigation);
}

void BrowserImpl::RequestNavigation(std::shared_ptr<Navigation> navigation) {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
  }
  CefRefPtr<BrowserImpl> self = this;
  if (navigation->kind != Navigation::Kind::kString &&
      DeferIfLocked([self, navigation]() { self->RequestNavigation(navigation); }))
    return;
  BeginNavigation(navigation);
}

void BrowserImpl::StartHistoryNavigation(int offset) {
  CefRefPtr<BrowserImpl> self = this;
  if (DeferIfLocked([self, offset]() { self->StartHistoryNavigation(offset); }))
    return;
  std::shared_ptr<Navigation> navigation = std::make_shared<Navigation>();
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    int target = history_index_ + offset;
    if (closed_ || history_index_ < 0 || target < 0 ||
        target >= static_cast<int>(history_.size()))
      return;
    navigation->kind = Navigation::Kind::kHistory;
    navigation->url = history_[target];
    navigation->history_index = target;
    navigation->transition =
        static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
  }
  BeginNavigation(navigation);
}

void BrowserImpl::Reload() {
  CefRefPtr<BrowserImpl> self = this;
  if (DeferIfLocked([self]() { self->Reload(); }))
    return;
  std::shared_ptr<Navigation> navigation = std::make_shared<Navigation>();
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    // Nothing to reload before the first document.
    if (closed_ || history_index_ < 0)
      return;
    navigation->kind = Navigation::Kind::kReload;
    navigation->url = history_[history_index_];
    navigation->history_index = history_index_;
    navigation->transition = TT_RELOAD;
  }
  BeginNavigation(navigation);
}

void BrowserImpl::ReloadIgnoreCache() {
  // The stand-in has no cache to bypass.
  Reload();
}

void BrowserImpl::StopLoad() {
  CefRefPtr<BrowserImpl> self = this;
  if (DeferIfLocked([self]() { self->StopLoad(); }))
    return;
  std::shared_ptr<Navigation> navigation;
  std::function<void(bool)> dialog;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !navigation_)
      return;
    navigation.swap(navigation_);
    navigation->aborted = true;
    // A navigation waiting for the page's beforeunload answer ends without it.
    dialog.swap(dialog_);
  }
  CefRefPtr<FrameImpl> main_frame;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
  }
  if (navigation->overtaken)
    StopOvertakenDocument(navigation);
  if (CefRefPtr<CefLoadHandler> handler = Load()) {
    DeferNavigation defer(this);
    handler->OnLoadError(this, main_frame, ERR_ABORTED, kAbortedText, navigation->url);
    // After the commit the document's own load ends too, with the error as its status.
    if (navigation->committed)
      handler->OnLoadEnd(this, main_frame, ERR_ABORTED);
  }
  StopLoading();
}

// --- the steps -----------------------------------------------------------------------------

bool BrowserImpl::StillCurrent(const std::shared_ptr<Navigation>& navigation) const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return !closed_ && navigation_ == navigation && !navigation->aborted;
}

void BrowserImpl::LoadingStateChanged(bool loading) {
  bool can_go_back;
  bool can_go_forward;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    loading_ = loading;
    can_go_back = history_index_ > 0;
    can_go_forward = history_index_ + 1 < static_cast<int>(history_.size());
  }
  if (CefRefPtr<CefLoadHandler> handler = Load())
    handler->OnLoadingStateChange(this, loading, can_go_back, can_go_forward);
}

CefString BrowserImpl::DisplayTitle() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  if (!main_frame_)
    return CefString();
  if (std::shared_ptr<Page> page = main_frame_->page()) {
    CefString title = page->title();
    if (!title.empty())
      return title;
  }
  return DisplayedAddress(main_frame_->url().ToString());
}

void BrowserImpl::StopLoading() {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !loading_ || navigation_)
      return;
  }
  LoadingStateChanged(false);
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || navigation_)
      return;
  }
  // Every stop of loading reports the title once more, changed or not.
  if (CefRefPtr<CefDisplayHandler> handler = Display())
    handler->OnTitleChange(this, DisplayTitle());
}

void BrowserImpl::EnsureView() {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (view_created_ || window_info_.windowless_rendering_enabled == 0)
      return;
    view_created_ = true;
  }
  LayOutView(false);
}

void BrowserImpl::BeginNavigation(std::shared_ptr<Navigation> navigation) {
  CefRefPtr<FrameImpl> main_frame;
  std::shared_ptr<Navigation> previous;
  bool was_loading;
  bool same_document;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    main_frame = main_frame_;
    const std::string now = main_frame_->url().ToString();
    const std::string next = navigation->url.ToString();
    same_document = navigation->kind == Navigation::Kind::kLoad && has_document_ &&
                    next.find('#') != std::string::npos && next != now &&
                    WithoutFragment(next) == WithoutFragment(now);
  }
  if (same_document) {
    SameDocumentNavigation(navigation);
    return;
  }
  EnsureView();
  std::function<void(bool)> dialog;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    previous = navigation_;
    if (previous)
      previous->aborted = true;
    navigation_ = navigation;
    was_loading = loading_;
    dialog.swap(dialog_);
    if (previous && previous->committed)
      navigation->overtaken = previous;
    else if (previous)
      navigation->overtaken = previous->overtaken;
  }
  // A navigation not yet committed ends when the new one starts; the loading state stays.
  if (previous && !previous->committed) {
    if (CefRefPtr<CefLoadHandler> handler = Load()) {
      DeferNavigation defer(this);
      handler->OnLoadError(this, main_frame, ERR_ABORTED, kAbortedText, previous->url);
    }
    if (!StillCurrent(navigation))
      return;
  }
  if (!was_loading) {
    LoadingStateChanged(true);
    if (!StillCurrent(navigation))
      return;
  }
  if (navigation->kind == Navigation::Kind::kString) {
    Resource text;
    text.status = 0;
    CommitNavigation(navigation, text);
    return;
  }
  bool live_page;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    live_page = has_document_;
  }
  if (!live_page) {
    AskBeforeBrowse(navigation);
    return;
  }
  // A page is showing: its renderer runs the beforeunload step first.
  CefRefPtr<BrowserImpl> self = this;
  RunBeforeUnload(false, navigation->kind == Navigation::Kind::kReload,
                  [self, navigation](bool leave) {
    if (!self->StillCurrent(navigation))
      return;
    if (leave) {
      self->AskBeforeBrowse(navigation);
      return;
    }
    // The user stays: the navigation ends there, without an error.
    {
      std::lock_guard<std::mutex> lock(BrowsersMutex());
      self->navigation_ = nullptr;
    }
    if (navigation->overtaken)
      self->StopOvertakenDocument(navigation);
    self->StopLoading();
  });
}

void BrowserImpl::AskBeforeBrowse(std::shared_ptr<Navigation> navigation) {
  CefRefPtr<FrameImpl> main_frame;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
  }
  bool cancel = false;
  if (CefRefPtr<CefRequestHandler> handler = Requests()) {
    CefRefPtr<RequestImpl> request =
        RequestImpl::ForNavigation(navigation->url, RT_MAIN_FRAME, navigation->transition);
    DeferNavigation defer(this);
    cancel = handler->OnBeforeBrowse(this, main_frame, request.get(), false,
                                     navigation->redirects > 0);
  }
  if (!StillCurrent(navigation))
    return;
  if (cancel) {
    EndBeforeCommit(navigation, ERR_ABORTED, kAbortedText);
    return;
  }
  // The request goes out; its answer arrives in a later iteration.
  CefRefPtr<BrowserImpl> self = this;
  PostTask([self, navigation]() { self->SendRequest(navigation); });
}

void BrowserImpl::SendRequest(std::shared_ptr<Navigation> navigation) {
  if (!StillCurrent(navigation))
    return;
  // A factory's address goes on in CommitNavigation once fetched (navigation_fetch.cc).
  if (FetchThroughFactory(navigation))
    return;
  CommitNavigation(navigation, Web().Lookup(navigation->url));
}

bool BrowserImpl::AcceptsSameDocumentAddress(const CefString& url) const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  if (closed_ || !has_document_ || !main_frame_)
    return false;
  const std::string origin = OriginOf(main_frame_->url().ToString());
  return !origin.empty() && origin == OriginOf(url.ToString());
}

void BrowserImpl::OnPageSameDocumentNavigation(const CefString& url) {
  // The page may have gone meanwhile; its successor did not ask.
  if (!AcceptsSameDocumentAddress(url))
    return;
  // The renderer commits it alone: no navigation request, so no OnBeforeBrowse, and no
  // OnLoadStart or OnLoadEnd for a document that stays.
  auto navigation = std::make_shared<Navigation>();
  navigation->url = url;
  navigation->transition = TT_LINK;
  SameDocumentNavigation(navigation);
}

void BrowserImpl::SameDocumentNavigation(std::shared_ptr<Navigation> navigation) {
  CefRefPtr<FrameImpl> main_frame;
  bool was_loading;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
    was_loading = loading_;
  }
  if (!was_loading)
    LoadingStateChanged(true);
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_)
      return;
    // The same document under a new history entry.
    history_.resize(history_index_ + 1);
    history_titles_.resize(history_index_ + 1);
    history_.push_back(navigation->url);
    history_titles_.push_back(history_titles_.empty() ? CefString() : history_titles_.back());
    history_index_ = static_cast<int>(history_.size()) - 1;
    main_frame_->SetUrl(navigation->url);
  }
  if (CefRefPtr<CefDisplayHandler> handler = Display())
    handler->OnAddressChange(this, main_frame, navigation->url);
  if (!was_loading)
    StopLoading();
}

void BrowserImpl::StopOvertakenDocument(const std::shared_ptr<Navigation>& navigation) {
  std::shared_ptr<Navigation> old = navigation->overtaken;
  navigation->overtaken = nullptr;
  if (!old)
    return;
  CefRefPtr<FrameImpl> main_frame;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
  }
  if (CefRefPtr<CefLoadHandler> handler = Load()) {
    {
      DeferNavigation defer(this);
      handler->OnLoadError(this, main_frame, ERR_ABORTED, kAbortedText, old->url);
    }
    handler->OnLoadEnd(this, main_frame, ERR_ABORTED);
  }
}

void BrowserImpl::EndBeforeCommit(const std::shared_ptr<Navigation>& navigation,
                                  cef_errorcode_t code, const CefString& text) {
  CefRefPtr<FrameImpl> main_frame;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    navigation_ = nullptr;
    navigation->aborted = true;
    main_frame = main_frame_;
  }
  if (navigation->overtaken)
    StopOvertakenDocument(navigation);
  if (CefRefPtr<CefLoadHandler> handler = Load()) {
    DeferNavigation defer(this);
    handler->OnLoadError(this, main_frame, code, text, navigation->url);
  }
  StopLoading();
}

void BrowserImpl::CommitNavigation(std::shared_ptr<Navigation> navigation, Resource served) {
  CefRefPtr<FrameImpl> main_frame;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
  }
  if (served.unreachable) {
    EndBeforeCommit(navigation, ERR_NAME_NOT_RESOLVED, kNameNotResolvedText);
    return;
  }
  // Downloads: navigation_download.cc.
  if (ServedAsDownload(served)) {
    EndAsDownload(navigation, served);
    return;
  }
  // The document still loading from before stops first.
  if (navigation->overtaken) {
    StopOvertakenDocument(navigation);
    if (!StillCurrent(navigation))
      return;
  }

  ReplaceGoneRenderer();
  // The document commits: history, the main frame's page, and new subframes.
  std::shared_ptr<Page> page = std::make_shared<Page>(navigation->url, served);
  std::vector<CefRefPtr<FrameImpl>> gone;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    navigation->committed = true;
    if (navigation->kind == Navigation::Kind::kHistory ||
        navigation->kind == Navigation::Kind::kReload) {
      history_index_ = navigation->history_index;
      history_[history_index_] = navigation->url;
    } else {
      history_.resize(history_index_ + 1);
      history_titles_.resize(history_index_ + 1);
      history_.push_back(navigation->url);
      history_titles_.push_back(CefString());
      history_index_ = static_cast<int>(history_.size()) - 1;
    }
    has_document_ = true;
    // A new document has no unload handlers until its page adds them.
    unload_handlers_ = false;
    confirms_leaving_ = false;
    main_frame_->Commit(navigation->url, page);
    gone.swap(subframes_);
    for (const CefRefPtr<FrameImpl>& frame : gone)
      frame->Detach();
    // The served documents' iframes carry no name attribute.
    for (size_t i = 0; i < served.subframe_urls.size(); ++i) {
      subframes_.push_back(new FrameImpl(this, Browsers().NextFrameIdentifier(identifier_),
                                         main_frame_, CefString()));
      if (renderer_)
        known_frames_.push_back(subframes_.back());
    }
  }
  for (const CefRefPtr<FrameImpl>& frame : gone)
    RendererDetach(frame->GetIdentifier());
  gone.clear();
  RendererCommit(main_frame_id_, 0, navigation->url, served.title);
  RequestSubresources(identifier_, main_frame.get(), page);

  // From OnLoadStart on the frame's address is the new one.
  if (CefRefPtr<CefLoadHandler> handler = Load()) {
    handler->OnLoadStart(this, main_frame, navigation->transition);
    if (!StillCurrent(navigation))
      return;
  }
  if (CefRefPtr<CefDisplayHandler> handler = Display()) {
    handler->OnAddressChange(this, main_frame, navigation->url);
    if (!StillCurrent(navigation))
      return;
  }

  CefRefPtr<BrowserImpl> self = this;
  if (Web().Hold([self, navigation]() { self->ContinueNavigation(navigation); }))
    return;
  ContinueNavigation(navigation);
}

void BrowserImpl::ContinueNavigation(std::shared_ptr<Navigation> navigation) {
  if (!StillCurrent(navigation))
    return;
  std::shared_ptr<Page> page;
  std::vector<CefRefPtr<FrameImpl>> subframes;
  CefRefPtr<FrameImpl> main_frame;
  bool new_title = false;
  CefString title;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    main_frame = main_frame_;
    page = main_frame_->page();
    subframes = subframes_;
    title = page->title();
    // The title is announced while the head is parsed, when it differs from the one the
    // history entry already has.
    if (!title.empty() && history_index_ >= 0 &&
        history_titles_[history_index_] != title) {
      history_titles_[history_index_] = title;
      new_title = true;
    }
  }
  if (new_title) {
    if (CefRefPtr<CefDisplayHandler> handler = Display()) {
      handler->OnTitleChange(this, title);
      if (!StillCurrent(navigation))
        return;
    }
  }
  std::vector<CefString> subframe_urls = page->subframe_urls();
  for (size_t i = 0; i < subframes.size() && i < subframe_urls.size(); ++i) {
    NavigateSubframe(subframes[i], subframe_urls[i], false);
    if (!StillCurrent(navigation))
      return;
  }
  if (CefRefPtr<CefLoadHandler> handler = Load()) {
    handler->OnLoadEnd(this, main_frame, page->status());
    if (!StillCurrent(navigation))
      return;
  }
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    navigation_ = nullptr;
  }
  StopLoading();
}

void BrowserImpl::NavigateSubframe(CefRefPtr<FrameImpl> frame,
                                   const CefString& url,
                                   bool user_gesture) {
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !frame->attached())
      return;
  }
  // The first load of a subframe comes with its parent's document; a later one is the
  // frame's own navigation.
  cef_transition_type_t transition;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    transition = frame->page() ? TT_MANUAL_SUBFRAME : TT_AUTO_SUBFRAME;
  }
  if (CefRefPtr<CefRequestHandler> handler = Requests()) {
    CefRefPtr<RequestImpl> request = RequestImpl::ForNavigation(url, RT_SUB_FRAME, transition);
    bool cancel;
    {
      DeferNavigation defer(this);
      cancel = handler->OnBeforeBrowse(this, frame, request.get(), user_gesture, false);
    }
    if (cancel) {
      if (CefRefPtr<CefLoadHandler> load = Load()) {
        DeferNavigation defer(this);
        load->OnLoadError(this, frame, ERR_ABORTED, kAbortedText, url);
      }
      return;
    }
  }
  Resource served = Web().Lookup(url);
  // Downloads: navigation_download.cc.
  if (ServedAsDownload(served)) {
    EndSubframeAsDownload(frame, url, served);
    return;
  }
  std::shared_ptr<Page> page =
      served.unreachable ? nullptr : std::make_shared<Page>(url, served);
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !frame->attached())
      return;
    if (page)
      frame->Commit(url, page);
  }
  if (page) {
    RendererCommit(frame->GetIdentifier(), main_frame_id_, url, served.title);
    RequestSubresources(identifier_, frame.get(), page);
  }
  CefRefPtr<CefLoadHandler> handler = Load();
  if (!handler)
    return;
  if (served.unreachable) {
    DeferNavigation defer(this);
    handler->OnLoadError(this, frame, ERR_NAME_NOT_RESOLVED, kNameNotResolvedText, url);
    return;
  }
  handler->OnLoadStart(this, frame, transition);
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !frame->attached())
      return;
  }
  handler->OnLoadEnd(this, frame, served.status);
}

}  // namespace cefsim
