// A browser's renderer process, browser side. With a subprocess program set, each
// browser starts one renderer when it is created (a same-site popup joins its opener's
// instead), and a new one when its main frame commits a document after the last one died; documents, frames and the browser's
// process messages go to it in order, and what it sends comes back as UI tasks in later
// loop iterations (posted by the channel's reader thread). Without a subprocess
// program the stand-in keeps the pages in this process (src/page) for clients that
// name none.

#include <cctype>
#include <string>

#include "cefsim/driver.h"
#include "src/browser/browser_impl.h"
#include "src/browser/browser_registry.h"
#include "src/engine.h"
#include "src/ipc/wire.h"
#include "src/renderer/renderer_host.h"
#include "src/values/process_message_impl.h"

namespace cefsim {
namespace {

std::vector<driver::JsValue> ListToJs(CefRefPtr<CefListValue> list) {
  std::vector<driver::JsValue> values;
  for (size_t i = 0; list && i < list->GetSize(); ++i) {
    switch (list->GetType(i)) {
      case VTYPE_BOOL:
        values.push_back(driver::JsValue::Bool(list->GetBool(i)));
        break;
      case VTYPE_INT:
        values.push_back(driver::JsValue::Int(list->GetInt(i)));
        break;
      case VTYPE_DOUBLE:
        values.push_back(driver::JsValue::Double(list->GetDouble(i)));
        break;
      case VTYPE_STRING:
        values.push_back(driver::JsValue::String(list->GetString(i)));
        break;
      case VTYPE_LIST: {
        driver::JsValue nested;
        nested.type = driver::JsValue::kList;
        for (const driver::JsValue& item : ListToJs(list->GetList(i)))
          nested.members.emplace_back(CefString(), item);
        values.push_back(nested);
        break;
      }
      default:
        values.push_back(driver::JsValue::Null());
        break;
    }
  }
  return values;
}

cef_termination_status_t StatusOf(const ChildExit& exit) {
  if (!exit.signaled)
    return TS_ABNORMAL_TERMINATION;
  return exit.killed ? TS_PROCESS_WAS_KILLED : TS_PROCESS_CRASHED;
}

// `in` has read the browser id.
bool RecordScriptRan(CefRefPtr<BrowserImpl> browser, WireReader& in) {
  if (in.kind() != WireKind::kScriptRan)
    return false;
  int64 frame_id = in.I64();
  CefString code = in.Str();
  CefString url = in.Str();
  int line = in.I32();
  CefString document = in.Str();
  if (!in.failed())
    browser->RecordScript(frame_id, code, url, line, document);
  return true;
}

// What the renderer sends names its browser first; the reader thread finds the browser by
// id, so that browsers and their renderer never hold each other.
void RouteRendererMessage(const std::string& bytes) {
  WireReader in(bytes);
  CefRefPtr<BrowserImpl> browser = FindBrowser(in.I32());
  if (!browser || in.failed())
    return;
  // Script runs are recorded as they arrive, so that a sync call finds them.
  if (RecordScriptRan(browser, in))
    return;
  browser->PostTask([browser, bytes]() { browser->OnRendererMessage(bytes); });
}

// Every browser the renderer hosted hears that it ended.
void RendererEnded(const ChildExit& exit, const std::vector<int>& browsers) {
  for (int id : browsers) {
    if (CefRefPtr<BrowserImpl> browser = FindBrowser(id))
      browser->PostTask([browser, exit]() { browser->OnRendererGone(exit); });
  }
}

// The site of an address, as the engine groups pages into processes: scheme and host.
std::string SiteOf(const CefString& url) {
  const std::string text = url.ToString();
  const size_t scheme_end = text.find("://");
  const std::string host = HostOf(url);
  if (scheme_end == std::string::npos || host.empty())
    return std::string();
  std::string scheme = text.substr(0, scheme_end);
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme + "://" + host;
}

}  // namespace

std::shared_ptr<RendererHost> BrowserImpl::RendererForPopup(const CefString& url,
                                                           bool no_javascript_access) const {
  CefString opener_url;
  std::shared_ptr<RendererHost> host;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !main_frame_ || !renderer_)
      return nullptr;
    opener_url = main_frame_->url();
    host = renderer_;
  }
  // A popup of the same site that may script its opener lives in the opener's process.
  const std::string site = SiteOf(url);
  if (no_javascript_access || site.empty() || site != SiteOf(opener_url) || !host->alive())
    return nullptr;
  return host;
}

void BrowserImpl::StartRenderer() {
  std::shared_ptr<RendererHost> host;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    host.swap(joining_renderer_);
  }
  if (!host || !host->alive()) {
    std::string program;
    {
      std::lock_guard<std::mutex> lock(EngineMutex());
      program = CefString(&State().settings.browser_subprocess_path).ToString();
    }
    if (program.empty())
      return;
    host = RendererHost::Launch(program, RouteRendererMessage, RendererEnded);
    if (!host)
      return;
  }
  host->AddBrowser(identifier_);
  host->Send(WireWriter(WireKind::kBrowserCreated)
                 .I32(identifier_)
                 .Bool(is_popup_)
                 .I64(main_frame_id_));
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  renderer_ = host;
  known_frames_.push_back(main_frame_);
}

std::shared_ptr<RendererHost> BrowserImpl::renderer() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return renderer_;
}

void BrowserImpl::RendererCommit(int64 frame_id,
                                 int64 parent_id,
                                 const CefString& url,
                                 const CefString& title) {
  ViewDocumentRendered();
  if (std::shared_ptr<RendererHost> host = renderer()) {
    host->Send(
        WireWriter(WireKind::kCommit).I64(frame_id).I64(parent_id).Str(url).Str(title));
  }
}

void BrowserImpl::RendererDetach(int64 frame_id) {
  if (std::shared_ptr<RendererHost> host = renderer())
    host->Send(WireWriter(WireKind::kDetach).I64(frame_id));
}

void BrowserImpl::SendToRenderer(int64 frame_id, CefRefPtr<CefProcessMessage> message) {
  std::shared_ptr<RendererHost> host = renderer();
  if (!host || !message || closed())
    return;
  host->Send(WireWriter(WireKind::kToRenderer)
                 .I64(frame_id)
                 .Str(message->GetName())
                 .List(message->GetArgumentList()));
}

bool BrowserImpl::ExecuteInRenderer(int64 frame_id,
                                    const CefString& code,
                                    const CefString& url,
                                    int line) {
  std::shared_ptr<RendererHost> host = renderer();
  if (!host)
    return false;
  // A dead renderer loses the script, as the engine's would.
  if (!closed())
    host->Send(WireWriter(WireKind::kExecuteScript).I64(frame_id).Str(code).Str(url).I32(line));
  return true;
}

void BrowserImpl::SyncRenderer() {
  std::shared_ptr<RendererHost> host = renderer();
  if (!host || !host->alive())
    return;
  const int call_id = host->NextCallId();
  std::string answer;
  host->Call(call_id, WireWriter(WireKind::kSync).I32(call_id), &answer);
}

void BrowserImpl::ReplaceGoneRenderer() {
  std::shared_ptr<RendererHost> gone;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !renderer_ || renderer_->alive())
      return;
    gone.swap(renderer_);
    known_frames_.clear();
  }
  // Reaped already; this only joins its reader.
  gone->RemoveBrowser(identifier_);
  gone->Close();
  gone.reset();
  StartRenderer();
}

std::vector<driver::ReceivedMessage> BrowserImpl::received_messages() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return received_;
}

std::vector<driver::FunctionCall> BrowserImpl::function_calls() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return function_calls_;
}

size_t BrowserImpl::function_call_count() const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  return function_calls_.size();
}

CefRefPtr<FrameImpl> BrowserImpl::KnownFrame(int64 frame_id) const {
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  for (const CefRefPtr<FrameImpl>& frame : known_frames_) {
    if (frame->GetIdentifier() == frame_id)
      return frame;
  }
  return nullptr;
}

void BrowserImpl::OnRendererMessage(const std::string& bytes) {
  if (closed())
    return;
  WireReader in(bytes);
  in.I32();  // this browser's id
  if (in.kind() == WireKind::kToBrowser) {
    int64 frame_id = in.I64();
    CefString name = in.Str();
    CefRefPtr<ListValueImpl> args = new ListValueImpl();
    in.List(args.get());
    CefRefPtr<FrameImpl> frame = KnownFrame(frame_id);
    if (in.failed() || !frame)
      return;
    CefRefPtr<ProcessMessageImpl> message = new ProcessMessageImpl(name, args);
    message->Freeze();
    {
      std::lock_guard<std::mutex> lock(BrowsersMutex());
      received_.push_back(driver::ReceivedMessage{frame_id, name, ListToJs(args.get())});
    }
    if (CefRefPtr<CefClient> handler = client())
      handler->OnProcessMessageReceived(this, frame.get(), PID_RENDERER, message.get());
    return;
  }
  if (in.kind() == WireKind::kFunctionCalled) {
    RecordFunctionCall(in);
    return;
  }
  if (in.kind() != WireKind::kPageEvent)
    return;
  switch (static_cast<PageAction>(in.U8())) {
    case PageAction::kWindowOpen: {
      CefString url = in.Str();
      bool features = in.Bool();
      bool gesture = in.Bool();
      if (!in.failed())
        OnPageWindowOpen(url, features, gesture);
      break;
    }
    case PageAction::kConsole: {
      int level = in.I32();
      CefString message = in.Str();
      CefString source = in.Str();
      int line = in.I32();
      if (!in.failed())
        OnPageConsoleMessage(level, message, source, line);
      break;
    }
    case PageAction::kFullscreen: {
      bool on = in.Bool();
      if (!in.failed())
        OnPageFullscreen(on);
      break;
    }
    case PageAction::kTitle: {
      CefString title = in.Str();
      if (!in.failed())
        OnPageTitle(title);
      break;
    }
  }
}

void BrowserImpl::RecordFunctionCall(WireReader& in) {
  driver::FunctionCall call;
  call.name = in.Str();
  call.arguments = in.JsList();
  if (in.failed())
    return;
  std::lock_guard<std::mutex> lock(BrowsersMutex());
  function_calls_.push_back(std::move(call));
}

void BrowserImpl::OnRendererGone(const ChildExit& exit) {
  // A renderer that ended with success was ended by the engine; only other ends count.
  if (closed() || (!exit.signaled && exit.exit_code == 0))
    return;
  if (CefRefPtr<CefRequestHandler> handler = Requests()) {
    DeferNavigation defer(this);
    handler->OnRenderProcessTerminated(this, StatusOf(exit));
  }
}

void BrowserImpl::EndRenderer() {
  std::shared_ptr<RendererHost> host;
  std::vector<CefRefPtr<FrameImpl>> frames;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    host.swap(renderer_);
    frames.swap(known_frames_);
  }
  if (!host)
    return;
  host->Send(WireWriter(WireKind::kBrowserClosing).I32(identifier_));
  // A renderer shared with another browser lives on; the last browser's close ends it.
  if (!host->RemoveBrowser(identifier_))
    host->Close();
}

namespace driver {

bool RendererCustomSchemes(int browser_id, std::vector<CustomScheme>* schemes) {
  CefRefPtr<BrowserImpl> browser = FindBrowser(browser_id);
  if (!browser)
    return false;
  // The renderer says first of all; once it has answered a sync, that has arrived.
  browser->SyncRenderer();
  std::shared_ptr<RendererHost> host = browser->renderer();
  std::vector<CustomSchemeRecord> records;
  if (!host || !host->CustomSchemes(&records))
    return false;
  schemes->clear();
  for (const CustomSchemeRecord& record : records)
    schemes->push_back(CustomScheme{record.name, record.options});
  return true;
}

}  // namespace driver
}  // namespace cefsim
