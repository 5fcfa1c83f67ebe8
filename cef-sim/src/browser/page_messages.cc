// What a page asks of its browser: popups, console messages, full screen, its title.
// These arrive as the renderer's messages would, on the UI thread in a loop iteration
// after the page acted.

#include <cstdio>

#include "src/browser/browser_impl.h"
#include "src/browser/browser_registry.h"
#include "src/console_log.h"
#include "src/native_windows.h"
#include "src/renderer/renderer_host.h"

namespace cefsim {

namespace {

// What the engine prepares before asking the client: a top-level popup window as on Windows
// (overlapped, visible, no parent, no name, the system's default place and size), whatever
// the opener is; a windowless popup is the client's choice in OnBeforePopup.
void PreparePopupWindow(CefWindowInfo& info) {
  constexpr uint32_t kOverlappedWindow = 0x00CF0000;  // WS_OVERLAPPEDWINDOW
  constexpr uint32_t kClipChildren = 0x02000000;
  constexpr uint32_t kClipSiblings = 0x04000000;
  constexpr uint32_t kVisible = 0x10000000;
  constexpr int kUseDefault = static_cast<int>(0x80000000u);  // CW_USEDEFAULT
  info.style = kOverlappedWindow | kClipChildren | kClipSiblings | kVisible;
  info.parent_window = HandleFrom(0);
  info.x = kUseDefault;
  info.y = kUseDefault;
  info.width = kUseDefault;
  info.height = kUseDefault;
  info.windowless_rendering_enabled = 0;
}

}  // namespace

void BrowserImpl::OnPageWindowOpen(const CefString& url, bool with_features, bool user_gesture) {
  CefRefPtr<FrameImpl> opener_frame;
  BrowserParams params;
  {
    std::lock_guard<std::mutex> lock(BrowsersMutex());
    if (closed_ || !main_frame_)
      return;
    opener_frame = main_frame_;
    params.client = client_;
    params.settings = settings_;
  }
  CefPopupFeatures features;
  if (with_features) {
    // window.open(url, "", "left=10,top=20,width=300,height=200"): a features string leaves
    // the bars off.
    features.x = 10;
    features.xSet = 1;
    features.y = 20;
    features.ySet = 1;
    features.width = 300;
    features.widthSet = 1;
    features.height = 200;
    features.heightSet = 1;
    features.menuBarVisible = 0;
    features.statusBarVisible = 0;
    features.toolBarVisible = 0;
    features.scrollbarsVisible = 0;
  }
  PreparePopupWindow(params.window_info);
  // The features' place and size, where the page gave them.
  if (features.xSet)
    params.window_info.x = features.x;
  if (features.ySet)
    params.window_info.y = features.y;
  if (features.widthSet)
    params.window_info.width = features.width;
  if (features.heightSet)
    params.window_info.height = features.height;
  // Nothing is inherited from the opener's extra information.
  CefRefPtr<CefDictionaryValue> extra_info;
  bool no_javascript_access = false;
  const cef_window_open_disposition_t disposition =
      with_features ? WOD_NEW_POPUP : WOD_NEW_FOREGROUND_TAB;
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpan()) {
    if (handler->OnBeforePopup(this, opener_frame, url, CefString(), disposition, user_gesture,
                               features,
                               params.window_info, params.client, params.settings, extra_info,
                               &no_javascript_access))
      return;
  }
  if (closed())
    return;
  params.is_popup = true;
  params.opener_id = identifier_;
  params.opener_window = window_;
  params.extra_info = extra_info;
  params.no_javascript_access = no_javascript_access;
  params.shared_renderer = RendererForPopup(url, no_javascript_access);
  CreateBrowserNow(params, url);
}

void BrowserImpl::OnPageConsoleMessage(int level,
                                       const CefString& message,
                                       const CefString& source,
                                       int line) {
  if (closed())
    return;
  CefRefPtr<CefDisplayHandler> handler = Display();
  if (handler && handler->OnConsoleMessage(this, static_cast<cef_log_severity_t>(level), message,
                                           source, line))
    return;
  WriteConsoleMessageToLog(message, source, line);
}

void BrowserImpl::OnPageFullscreen(bool on) {
  if (closed())
    return;
  if (CefRefPtr<CefDisplayHandler> handler = Display())
    handler->OnFullscreenModeChange(this, on);
}

void BrowserImpl::OnPageTitle(const CefString& title) {
  if (closed())
    return;
  if (CefRefPtr<CefDisplayHandler> handler = Display())
    handler->OnTitleChange(this, title);
}

}  // namespace cefsim
