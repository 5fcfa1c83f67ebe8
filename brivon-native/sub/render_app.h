// The application object of every child process the engine starts from brivon-sub. It
// registers the browser process's custom schemes (each process registers its own), and does the
// page side of the query bridge: in renderer processes it hands every JavaScript context to the
// renderer-side message router, which gives the context's window the two query functions. One
// renderer may host several browsers (a popup shares its opener's): the router keeps its state
// per browser and per context, and nothing here is kept per browser.
#pragma once

#include "engine/prelude.h"
#include "include/cef_app.h"
#include "include/cef_render_process_handler.h"
#include "include/wrapper/cef_message_router.h"

class RenderApp : public CefApp, public CefRenderProcessHandler {
 public:
  RenderApp();
  ~RenderApp() override;

  // CefApp methods:
  void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) override;
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override;

  // CefRenderProcessHandler methods:
  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  CefRefPtr<CefMessageRouterRendererSide> router_;

  IMPLEMENT_REFCOUNTING(RenderApp);
};
