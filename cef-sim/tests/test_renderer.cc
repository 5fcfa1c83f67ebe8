// The renderer program of the stand-in's own tests: what an application's subprocess
// does (CefExecuteProcess, a render-process handler, the renderer half of the router
// with the bridge's function names), plus messages to the browser process that let a
// test see the contexts come and go and the messages that reached the renderer.

#include <algorithm>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/wrapper/cef_message_router.h"

namespace {

// Each OnBrowserCreated in this process, in order: "<browser id>" and "+extra" when its
// extra information was not null.
std::string g_browsers_created;

void Tell(CefRefPtr<CefFrame> frame, const std::string& what) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("test." + what);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetBool(0, frame->IsMain());
  args->SetString(1, frame->GetURL());
  args->SetString(2, std::to_string(frame->GetIdentifier()));
  args->SetString(3, g_browsers_created);
  frame->SendProcessMessage(PID_BROWSER, message);
}

class TestRenderer : public CefApp, public CefRenderProcessHandler {
 public:
  TestRenderer() {
    CefMessageRouterConfig config;
    config.js_query_function = "javaQuery";
    config.js_cancel_function = "javaQueryCancel";
    router_ = CefMessageRouterRendererSide::Create(config);
  }

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // A scheme of the renderer's own, which the browser process of the tests does not register.
  void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) override {
    registrar->AddCustomScheme("Rendered", CEF_SCHEME_OPTION_STANDARD | CEF_SCHEME_OPTION_LOCAL);
  }

  void OnBrowserCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefDictionaryValue> extra_info) override {
    g_browsers_created += (g_browsers_created.empty() ? "" : " ") +
                          std::to_string(browser->GetIdentifier()) + (extra_info ? "+extra" : "");
  }

  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    router_->OnContextCreated(browser, frame, context);
    Tell(frame, "context-created");
    TellFunctionsFixed(frame, context->GetGlobal());
  }

  void OnContextReleased(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    Tell(frame, "context-released");
    router_->OnContextReleased(browser, frame, context);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    if (router_->OnProcessMessageReceived(browser, frame, source_process, message)) {
      // How many requests are still pending once the router has taken an answer.
      CefRefPtr<CefProcessMessage> taken = CefProcessMessage::Create("test.answer-taken");
      taken->GetArgumentList()->SetInt(0, router_->GetPendingCount(browser, nullptr));
      frame->SendProcessMessage(PID_BROWSER, taken);
      return true;
    }
    // Anything else comes back with its name first, so the test sees what arrived.
    CefRefPtr<CefProcessMessage> echo = CefProcessMessage::Create("test.echo");
    CefRefPtr<CefListValue> args = echo->GetArgumentList();
    args->SetString(0, message->GetName());
    args->SetBool(1, source_process == PID_BROWSER);
    CefRefPtr<CefListValue> received = message->GetArgumentList();
    for (size_t i = 0; i < received->GetSize(); ++i) {
      if (received->GetType(i) == VTYPE_STRING)
        args->SetString(i + 2, received->GetString(i));
      else if (received->GetType(i) == VTYPE_INT)
        args->SetInt(i + 2, received->GetInt(i));
    }
    frame->SendProcessMessage(PID_BROWSER, echo);
    return true;
  }

 private:
  // Whether the page can see the router's functions in a listing of window, delete them or
  // overwrite them: (enumerable, deleted, overwritten).
  static void TellFunctionsFixed(CefRefPtr<CefFrame> frame, CefRefPtr<CefV8Value> window) {
    std::vector<CefString> keys;
    window->GetKeys(keys);
    const bool listed = std::count(keys.begin(), keys.end(), CefString("javaQuery")) +
                            std::count(keys.begin(), keys.end(), CefString("javaQueryCancel")) >
                        0;
    window->DeleteValue("javaQueryCancel");
    const bool deleted = !window->HasValue("javaQueryCancel");
    window->SetValue("javaQuery", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_NONE);
    const bool overwritten = !window->GetValue("javaQuery")->IsFunction();
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("test.functions");
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetBool(0, listed);
    args->SetBool(1, deleted);
    args->SetBool(2, overwritten);
    frame->SendProcessMessage(PID_BROWSER, message);
  }

  CefRefPtr<CefMessageRouterRendererSide> router_;

  IMPLEMENT_REFCOUNTING(TestRenderer);
};

}  // namespace

int main(int argc, char* argv[]) {
  CefMainArgs args(argc, argv);
  return CefExecuteProcess(args, new TestRenderer(), nullptr);
}
