// Browsers from creation to OnBeforeClose: when the engine refuses one, identifiers,
// windows, the close sequence, popups and DevTools. One engine per process, so each
// test starts its own.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cefsim/driver.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;
using cefsim_test::NewBrowser;
using cefsim_test::Pump;
using cefsim_test::PumpUntil;
using cefsim_test::RecordingApp;
using cefsim_test::RecordingClient;
using cefsim_test::StartEngine;
using Lines = std::vector<std::string>;

namespace {

TEST(BrowserLifetimeTest, NoBrowserBeforeTheContextOffTheUiThreadWithoutRenderHandlerOrAfterShutdown) {
  CefRefPtr<RecordingClient> client = new RecordingClient();
  EXPECT_FALSE(NewBrowser(client.get())) << "before CefInitialize";

  CefRefPtr<RecordingApp> app = new RecordingApp();
  CefRefPtr<CefBrowser> inside_context_callback;
  app->on_context_initialized = [&] { inside_context_callback = NewBrowser(client.get()); };
  ASSERT_TRUE(StartEngine(app));
  EXPECT_TRUE(inside_context_callback) << "the context is valid inside OnContextInitialized";
  EXPECT_TRUE(NewBrowser(client.get())) << "and right after CefInitialize returns";

  CefRefPtr<CefBrowser> elsewhere;
  std::thread([&] { elsewhere = NewBrowser(client.get()); }).join();
  EXPECT_FALSE(elsewhere) << "off the UI thread";

  // A windowless browser is painted through the render handler; without one, none is made.
  class NoRenderHandler : public CefClient {
    IMPLEMENT_REFCOUNTING(NoRenderHandler);
  };
  EXPECT_FALSE(NewBrowser(new NoRenderHandler()));
  EXPECT_EQ(client->created.size(), 2u) << "no OnAfterCreated for a browser never made";

  for (const CefRefPtr<CefBrowser>& browser : client->created)
    browser->GetHost()->CloseBrowser(false);
  EXPECT_TRUE(driver::BrowserIds().empty());
  CefShutdown();
  EXPECT_FALSE(NewBrowser(client.get())) << "after CefShutdown";
  EXPECT_EQ(driver::BrowsersOpenAtShutdown(), 0);
}

TEST(BrowserLifetimeTest, CreateBrowserSyncWithAnAddressStartsViewAndNavigationInsideTheCall) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  client->view_rect = CefRect(0, 0, 640, 480);
  std::vector<std::string> seen_inside_created;
  client->on_created = [&](CefRefPtr<CefBrowser>) { seen_inside_created = client->lines(); };
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get(), "http://site.test/");
  ASSERT_TRUE(browser);
  const std::string id = std::to_string(browser->GetIdentifier());
  EXPECT_EQ(seen_inside_created, (Lines{"created " + id})) << "OnAfterCreated comes first";
  EXPECT_EQ(client->lines(), (Lines{
      "created " + id,
      "screen-info " + id,
      "view-rect " + id,
      "screen-info " + id,
      "view-rect " + id,
      "loading " + id + " true",
      "before-browse " + id + " main http://site.test/",
  })) << "all before CreateBrowserSync returns";
  EXPECT_TRUE(browser->IsLoading());
  // The layout asks the view's bounds, then the screen information, whose rectangles this
  // client (GetScreenInfo false) leaves to the view rectangle.
  EXPECT_EQ(driver::ViewRectsAsked(browser->GetIdentifier()),
            (std::vector<CefRect>{CefRect(0, 0, 640, 480), CefRect(0, 0, 640, 480)}));
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));

  // Without an address the view waits for the first navigation, which starts inside LoadURL.
  client->clear();
  CefRefPtr<CefBrowser> blank = NewBrowser(client.get());
  const std::string bid = std::to_string(blank->GetIdentifier());
  Pump(2);
  EXPECT_EQ(client->lines(), (Lines{"created " + bid}));
  blank->GetMainFrame()->LoadURL("http://site.test/b");
  EXPECT_EQ(client->lines(), (Lines{
      "created " + bid,
      "screen-info " + bid,
      "view-rect " + bid,
      "screen-info " + bid,
      "view-rect " + bid,
      "loading " + bid + " true",
      "before-browse " + bid + " main http://site.test/b",
  })) << "a browser with no live page asks OnBeforeBrowse inside LoadURL";
}

TEST(BrowserLifetimeTest, IdsStartAtOneAreNeverReusedAndCreateBrowserMakesItsBrowserLater) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> first = NewBrowser(client.get());
  ASSERT_TRUE(first);
  ASSERT_EQ(client->created.size(), 1u) << "OnAfterCreated before CreateBrowserSync returns";
  EXPECT_TRUE(client->created[0]->IsSame(first));
  CefRefPtr<CefBrowser> second = NewBrowser(client.get());
  first->GetHost()->CloseBrowser(true);
  EXPECT_TRUE(driver::BrowserClosed(1));

  ASSERT_TRUE(CefBrowserHost::CreateBrowser(cefsim_test::Windowless(), client.get(),
                                            "http://site.test/", CefBrowserSettings(), nullptr,
                                            nullptr));
  EXPECT_EQ(client->created.size(), 2u) << "CreateBrowser makes the browser later";
  ASSERT_TRUE(PumpUntil([&] { return client->created.size() == 3; }));
  EXPECT_EQ(first->GetIdentifier(), 1);
  EXPECT_EQ(second->GetIdentifier(), 2);
  EXPECT_EQ(client->created[2]->GetIdentifier(), 3);
  EXPECT_EQ(driver::BrowserIds(), (std::vector<int>{2, 3}));
  ASSERT_TRUE(PumpUntil(
      [&] { return client->created[2]->HasDocument() && !client->created[2]->IsLoading(); }));
  EXPECT_EQ(client->created[2]->GetMainFrame()->GetURL().ToString(), "http://site.test/")
      << "the initial address loads";
}

TEST(BrowserLifetimeTest, ChildWindowBrowserHasItsOwnWindowUnderTheParent) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  uintptr_t parent = driver::MakeNativeWindow();
  CefWindowInfo info;
  info.SetAsChild(parent, CefRect(10, 20, 100, 200));
  info.style = 0x56010000;
  CefBrowserSettings settings;
  settings.background_color = 0x01FFFFFF;
  CefRefPtr<CefBrowser> browser =
      CefBrowserHost::CreateBrowserSync(info, client.get(), "", settings, nullptr, nullptr);
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();

  uintptr_t own = browser->GetHost()->GetWindowHandle();
  EXPECT_NE(own, 0u);
  EXPECT_NE(own, parent);
  EXPECT_EQ(driver::ChildWindow(id), own);
  EXPECT_TRUE(driver::IsNativeWindow(own));
  EXPECT_EQ(driver::NativeWindowParent(own), parent);
  EXPECT_EQ(driver::NativeWindowRect(own), CefRect(10, 20, 100, 200));
  driver::BrowserWindowInfo seen;
  ASSERT_TRUE(driver::WindowInfoOf(id, &seen));
  EXPECT_FALSE(seen.windowless);
  EXPECT_EQ(seen.style, 0x56010000u);
  EXPECT_EQ(seen.parent_window, parent);
  driver::BrowserSettingsInfo seen_settings;
  ASSERT_TRUE(driver::BrowserSettingsOf(id, &seen_settings));
  EXPECT_EQ(seen_settings.background_color, 0x01FFFFFFu);
  browser->GetMainFrame()->LoadURL("http://site.test/");
  Pump(2);
  EXPECT_TRUE(driver::ViewRectsAsked(id).empty()) << "a windowed view is not asked its size";
  EXPECT_TRUE(client->lines({"view-rect", "screen-info"}).empty());
  EXPECT_EQ(NewBrowser(client.get())->GetHost()->GetWindowHandle(), 0u) << "windowless";

  // Destroying the client's window takes the browser's with it, and closes the browser.
  EXPECT_TRUE(driver::DestroyNativeWindow(parent));
  EXPECT_TRUE(driver::BrowserClosed(id));
  EXPECT_FALSE(driver::IsNativeWindow(own));
  EXPECT_FALSE(driver::IsNativeWindow(parent));
  EXPECT_FALSE(driver::IsNativeWindow(0));
  EXPECT_FALSE(driver::DestroyNativeWindow(parent)) << "gone already";
}

// Closing a windowless browser whose page has no unload handlers: DoClose and OnBeforeClose
// inside CloseBrowser; DoClose true keeps the browser, whatever force_close says.
TEST(BrowserLifetimeTest, WindowlessCloseRunsInsideTheCallAndDoCloseTrueCancelsEvenForced) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get(), "http://site.test/");
  const std::string id = std::to_string(browser->GetIdentifier());
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  client->clear();

  client->do_close_answer = true;
  for (bool force : {false, true}) {
    browser->GetHost()->CloseBrowser(force);
    EXPECT_EQ(client->lines(), (Lines{"do-close " + id})) << "force " << force;
    client->clear();
  }
  Pump(3);
  EXPECT_TRUE(client->events.empty()) << "a cancelled close leaves nothing pending";
  EXPECT_FALSE(browser->GetHost()->TryCloseBrowser()) << "TryCloseBrowser asks again";
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id}));
  browser->GetHost()->SetZoomLevel(1.5);
  EXPECT_EQ(browser->GetHost()->GetZoomLevel(), 1.5) << "the browser works on";
  browser->Reload();
  ASSERT_TRUE(PumpUntil([&] { return !client->lines({"loading " + id + " false"}).empty(); }));

  client->do_close_answer = false;
  client->clear();
  browser->GetHost()->CloseBrowser(false);
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id, "before-close " + id}))
      << "both inside CloseBrowser";
  EXPECT_TRUE(driver::BrowserClosed(browser->GetIdentifier()));
  EXPECT_TRUE(driver::BrowserIds().empty());
  EXPECT_TRUE(browser->GetHost()->TryCloseBrowser());

  // Afterwards the object may still be held, but its host does nothing.
  client->clear();
  EXPECT_FALSE(browser->GetMainFrame());
  browser->GetHost()->SetZoomLevel(3.0);
  EXPECT_EQ(browser->GetHost()->GetZoomLevel(), 1.5);
  browser->GetHost()->CloseBrowser(true);
  browser->Reload();
  browser->GetHost()->ShowDevTools(CefWindowInfo(), client.get(), CefBrowserSettings(),
                                   CefPoint());
  Pump(3);
  EXPECT_TRUE(client->events.empty());
  EXPECT_FALSE(browser->GetHost()->GetClient());
  EXPECT_EQ(driver::CloseRequests(browser->GetIdentifier()), 5);
}

// A page with beforeunload or unload handlers closes asynchronously; its beforeunload handler
// may ask the user, who can stay; a forced close does not ask.
TEST(BrowserLifetimeTest, PageWithUnloadHandlersClosesLaterAndTheUserCanStay) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get(), "http://site.test/");
  const int bid = browser->GetIdentifier();
  const std::string id = std::to_string(bid);
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  client->clear();

  // Handlers that do not ask: later iterations, then DoClose and OnBeforeClose.
  ASSERT_TRUE(driver::SetUnloadHandlers(bid, true, false));
  browser->GetHost()->CloseBrowser(false);
  EXPECT_TRUE(client->events.empty()) << "the page's handlers run first";
  EXPECT_FALSE(browser->GetHost()->TryCloseBrowser()) << "a close is pending";
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(bid); }));
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id, "before-close " + id}));
  EXPECT_EQ(driver::CloseRequests(bid), 1) << "TryCloseBrowser did not ask again";

  // A handler that asks: the user stays, and the browser works on.
  client->clear();
  CefRefPtr<CefBrowser> other = NewBrowser(client.get(), "http://site.test/");
  const int oid = other->GetIdentifier();
  ASSERT_TRUE(PumpUntil([&] { return other->HasDocument() && !other->IsLoading(); }));
  ASSERT_TRUE(driver::SetUnloadHandlers(oid, true, true));
  client->clear();
  other->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(PumpUntil([&] { return driver::BeforeUnloadDialogShowing(oid); }));
  other->GetHost()->CloseBrowser(false);  // while the page decides: nothing more
  EXPECT_TRUE(driver::AnswerBeforeUnload(oid, false));
  Pump(3);
  EXPECT_TRUE(client->events.empty()) << "no DoClose, no OnBeforeClose";
  EXPECT_FALSE(driver::BrowserClosed(oid));
  EXPECT_FALSE(driver::AnswerBeforeUnload(oid, true)) << "no dialog left";
  other->Reload();
  ASSERT_TRUE(PumpUntil([&] { return driver::BeforeUnloadDialogShowing(oid); }))
      << "leaving the page by navigation asks too";
  ASSERT_TRUE(driver::AnswerBeforeUnload(oid, true));
  ASSERT_TRUE(PumpUntil([&] { return !other->IsLoading(); }));
  EXPECT_EQ(client->lines({"before-browse", "load-start"}).size(), 2u) << "the reload went on";

  // Asked again, and forced while the dialog shows: the close goes on whatever the answer.
  ASSERT_TRUE(driver::SetUnloadHandlers(oid, true, true));
  client->clear();
  other->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(PumpUntil([&] { return driver::BeforeUnloadDialogShowing(oid); }));
  other->GetHost()->CloseBrowser(true);
  EXPECT_TRUE(driver::AnswerBeforeUnload(oid, false));
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(oid); }));
  EXPECT_EQ(client->lines(), (Lines{"do-close " + std::to_string(oid),
                                    "before-close " + std::to_string(oid)}));

  // Forced from the start: the page's handler runs but nobody is asked.
  CefRefPtr<CefBrowser> third = NewBrowser(client.get(), "http://site.test/");
  const int tid = third->GetIdentifier();
  ASSERT_TRUE(PumpUntil([&] { return third->HasDocument() && !third->IsLoading(); }));
  ASSERT_TRUE(driver::SetUnloadHandlers(tid, true, true));
  third->GetHost()->CloseBrowser(true);
  EXPECT_FALSE(driver::BrowserClosed(tid));
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(tid); }));
  EXPECT_FALSE(driver::BeforeUnloadDialogShowing(tid));
}

// A client that shows the beforeunload question itself, or declines to.
class DialogClient : public RecordingClient, public CefJSDialogHandler {
 public:
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                            const CefString& message_text,
                            bool is_reload,
                            CefRefPtr<CefJSDialogCallback> callback) override {
    asked.push_back(std::to_string(browser->GetIdentifier()) + " " + message_text.ToString() +
                    (is_reload ? " reload" : "") + (CefCurrentlyOn(TID_UI) ? "" : " off-ui"));
    kept = callback;
    if (answer_inside >= 0)
      callback->Continue(answer_inside == 1, CefString());
    return handled;
  }
  void OnDialogClosed(CefRefPtr<CefBrowser>) override { ++dialogs_closed; }

  bool handled = true;
  int answer_inside = -1;  // -1: no answer inside the call, 0: stay, 1: leave
  std::vector<std::string> asked;
  CefRefPtr<CefJSDialogCallback> kept;
  int dialogs_closed = 0;
};

// The page asks to confirm leaving: the engine puts its question to the client's JS dialog
// handler and shows its own dialog only when the handler declines without answering.
TEST(BrowserLifetimeTest, TheBeforeUnloadQuestionGoesToTheClientsDialogHandlerFirst) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  enum class Then { kLeave, kStay, kDrop, kUserLeaves, kNothing };
  struct Case {
    const char* what;
    bool handled;
    int answer_inside;
    Then then;
    bool closes;
  } cases[] = {
      {"client's dialog, leave", true, -1, Then::kLeave, true},
      {"client's dialog, stay", true, -1, Then::kStay, false},
      {"client's dialog dropped unanswered", true, -1, Then::kDrop, false},
      {"answered at once", true, 1, Then::kNothing, true},
      {"declined: the engine's dialog", false, -1, Then::kUserLeaves, true},
      {"declined but answered", false, 0, Then::kNothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CefRefPtr<DialogClient> client = new DialogClient();
    client->handled = c.handled;
    client->answer_inside = c.answer_inside;
    CefRefPtr<CefBrowser> browser = NewBrowser(client.get(), "http://site.test/");
    const int bid = browser->GetIdentifier();
    const std::string id = std::to_string(bid);
    ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
    ASSERT_TRUE(driver::SetUnloadHandlers(bid, true, true));
    client->clear();
    browser->GetHost()->CloseBrowser(false);
    ASSERT_TRUE(PumpUntil([&] { return !client->asked.empty(); }));
    EXPECT_EQ(client->asked, (Lines{id + " Is it OK to leave/reload this page?"}));
    EXPECT_EQ(driver::BeforeUnloadDialogShowing(bid), c.then == Then::kUserLeaves);
    switch (c.then) {
      case Then::kLeave:
      case Then::kStay:
        client->kept->Continue(c.then == Then::kLeave, CefString());
        break;
      case Then::kDrop:
        client->kept = nullptr;
        break;
      case Then::kUserLeaves:
        EXPECT_EQ(client->dialogs_closed, 0);
        EXPECT_TRUE(driver::AnswerBeforeUnload(bid, true));
        EXPECT_EQ(client->dialogs_closed, 1) << "the engine's dialog closed";
        break;
      case Then::kNothing:
        break;
    }
    if (c.closes) {
      ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(bid); }));
      EXPECT_EQ(client->lines(), (Lines{"do-close " + id, "before-close " + id}));
    } else {
      Pump(3);
      EXPECT_FALSE(driver::BrowserClosed(bid));
      EXPECT_TRUE(client->events.empty()) << "the user stayed: no DoClose";
      EXPECT_FALSE(driver::BeforeUnloadDialogShowing(bid));
      browser->GetHost()->CloseBrowser(true);
      ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(bid); }));
    }
    client->kept = nullptr;
  }
}

// A reload asks the same question, saying it is a reload; a forced close asks nobody.
TEST(BrowserLifetimeTest, TheClientsDialogHandlerHearsOfAReloadAndNotOfAForcedClose) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<DialogClient> client = new DialogClient();
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get(), "http://site.test/");
  const int bid = browser->GetIdentifier();
  const std::string id = std::to_string(bid);
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  ASSERT_TRUE(driver::SetUnloadHandlers(bid, true, true));
  client->clear();
  browser->Reload();
  ASSERT_TRUE(PumpUntil([&] { return !client->asked.empty(); }));
  EXPECT_EQ(client->asked, (Lines{id + " Is it OK to leave/reload this page? reload"}));
  EXPECT_TRUE(client->lines({"before-browse"}).empty()) << "the reload waits for the answer";
  client->kept->Continue(true, CefString());
  client->kept = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(client->lines({"before-browse"}).size(), 1u) << "the reload went on";

  ASSERT_TRUE(driver::SetUnloadHandlers(bid, true, true));
  client->asked.clear();
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(bid); }));
  EXPECT_TRUE(client->asked.empty());
}

// A child-window browser whose DoClose agrees sends WM_CLOSE to the top-level window that holds
// its window, and ends only when its own window is destroyed.
TEST(BrowserLifetimeTest, ChildWindowCloseNotifiesTheRootAncestorAndEndsWithTheWindow) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  const uintptr_t frame = driver::MakeNativeWindow();
  const uintptr_t panel = driver::MakeNativeWindow();
  auto child_of = [&](uintptr_t parent) {
    CefWindowInfo info;
    info.SetAsChild(parent, CefRect(0, 0, 50, 50));
    return CefBrowserHost::CreateBrowserSync(info, client.get(), "", CefBrowserSettings(),
                                             nullptr, nullptr);
  };
  CefRefPtr<CefBrowser> browser = child_of(frame);
  const int bid = browser->GetIdentifier();
  const std::string id = std::to_string(bid);
  client->clear();

  client->do_close_answer = true;
  browser->GetHost()->CloseBrowser(true);
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id}));
  EXPECT_TRUE(driver::CloseNotifications().empty()) << "the client took the close over";

  client->do_close_answer = false;
  client->clear();
  browser->GetHost()->CloseBrowser(false);
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id}));
  EXPECT_EQ(driver::CloseNotifications(), (std::vector<uintptr_t>{frame}))
      << "WM_CLOSE to the client's top-level window, not the browser's own";
  browser->GetHost()->CloseBrowser(true);
  Pump(3);
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id})) << "pending until the window goes";
  EXPECT_EQ(driver::CloseNotifications().size(), 1u);
  EXPECT_TRUE(browser->GetHost()->TryCloseBrowser()) << "the close is accepted";
  EXPECT_FALSE(driver::BrowserClosed(bid));

  EXPECT_TRUE(driver::DestroyNativeWindow(browser->GetHost()->GetWindowHandle()));
  EXPECT_EQ(client->lines(), (Lines{"do-close " + id, "before-close " + id}))
      << "OnBeforeClose during the destruction, without another DoClose";
  EXPECT_TRUE(driver::IsNativeWindow(frame)) << "the client's window stays";

  // A window destroyed without any CloseBrowser: OnBeforeClose alone.
  CefRefPtr<CefBrowser> nested = child_of(panel);
  const std::string nid = std::to_string(nested->GetIdentifier());
  client->clear();
  EXPECT_TRUE(driver::DestroyNativeWindow(panel));
  EXPECT_EQ(client->lines(), (Lines{"before-close " + nid}));
}

TEST(BrowserLifetimeTest, PopupCancelledLeavesNoBrowserAllowedOneGetsTheClientAsChanged) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> opener_client = new RecordingClient();
  CefRefPtr<RecordingClient> popup_client = new RecordingClient();
  uintptr_t parent = driver::MakeNativeWindow();
  CefWindowInfo info;
  info.SetAsChild(parent, CefRect(0, 0, 50, 50));
  CefRefPtr<CefBrowser> opener =
      CefBrowserHost::CreateBrowserSync(info, opener_client.get(), "http://site.test/",
                                        CefBrowserSettings(), nullptr, nullptr);
  const int oid = opener->GetIdentifier();
  ASSERT_TRUE(PumpUntil([&] { return opener->HasDocument() && !opener->IsLoading(); }));
  opener_client->clear();

  opener_client->before_popup = [](CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&) {
    return true;
  };
  ASSERT_TRUE(driver::WindowOpen(oid, "http://site.test/cancelled", false));
  Pump(3);
  EXPECT_EQ(opener_client->lines(),
            (Lines{"before-popup " + std::to_string(oid) + " main http://site.test/cancelled " +
                   std::to_string(WOD_NEW_FOREGROUND_TAB) + " gesture"}));
  EXPECT_EQ(driver::BrowserIds(), (std::vector<int>{oid}));
  EXPECT_EQ(opener_client->popup_features[0].menuBarVisible, 1) << "no features: the defaults";

  opener_client->before_popup = [&](CefWindowInfo& window_info, CefRefPtr<CefClient>& client,
                                    CefBrowserSettings& settings) {
    window_info.SetAsWindowless(0);
    client = popup_client.get();
    settings.windowless_frame_rate = 25;
    return false;
  };
  ASSERT_TRUE(driver::WindowOpen(oid, "http://site.test/popup", true));
  ASSERT_TRUE(PumpUntil([&] { return popup_client->created.size() == 1; }));
  CefRefPtr<CefBrowser> popup = popup_client->created[0];
  EXPECT_EQ(opener_client->events.back().line,
            "before-popup " + std::to_string(oid) + " main http://site.test/popup " +
                std::to_string(WOD_NEW_POPUP) + " gesture");
  const CefPopupFeatures& features = opener_client->popup_features[1];
  EXPECT_TRUE(features.widthSet && features.heightSet);
  EXPECT_EQ(features.width, 300);
  EXPECT_EQ(features.height, 200);
  EXPECT_TRUE(popup->IsPopup());
  EXPECT_FALSE(opener->IsPopup());
  EXPECT_EQ(driver::OpenerOf(popup->GetIdentifier()), oid);
  EXPECT_EQ(popup->GetHost()->GetOpenerWindowHandle(), opener->GetHost()->GetWindowHandle());
  driver::BrowserSettingsInfo settings;
  ASSERT_TRUE(driver::BrowserSettingsOf(popup->GetIdentifier(), &settings));
  EXPECT_EQ(settings.windowless_frame_rate, 25);
  EXPECT_TRUE(popup->GetHost()->IsWindowRenderingDisabled());
  ASSERT_TRUE(PumpUntil([&] { return popup->HasDocument() && !popup->IsLoading(); }));
  EXPECT_EQ(popup->GetMainFrame()->GetURL().ToString(), "http://site.test/popup");
  EXPECT_TRUE(popup_client->lines({"load-end"}).size() == 1) << "the popup's client hears its load";
  EXPECT_TRUE(opener_client->lines({"load-", "created"}).empty());
}

TEST(BrowserLifetimeTest, ShowDevToolsTwiceOpensOneAndItClosesWithCloseDevTools) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<RecordingClient> tools_client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get());
  const int id = browser->GetIdentifier();
  EXPECT_FALSE(browser->GetHost()->HasDevTools());

  for (int i = 0; i < 2; ++i) {
    browser->GetHost()->ShowDevTools(CefWindowInfo(), tools_client.get(), CefBrowserSettings(),
                                     CefPoint());
    Pump(2);
  }
  ASSERT_EQ(tools_client->created.size(), 1u) << "the second call only focuses";
  CefRefPtr<CefBrowser> tools = tools_client->created[0];
  EXPECT_TRUE(tools->IsPopup());
  EXPECT_TRUE(browser->GetHost()->HasDevTools());
  EXPECT_EQ(driver::DevToolsOf(id), tools->GetIdentifier());
  EXPECT_EQ(driver::ShowDevToolsCalls(id), 2);
  EXPECT_EQ(client->created.size(), 1u) << "the DevTools browser belongs to the given client";

  browser->GetHost()->CloseDevTools();
  EXPECT_FALSE(browser->GetHost()->HasDevTools());
  EXPECT_EQ(driver::DevToolsOf(id), 0);
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(tools->GetIdentifier()); }));
  EXPECT_EQ(tools_client->lines({"do-close", "before-close"}),
            (Lines{"do-close " + std::to_string(tools->GetIdentifier()),
                   "before-close " + std::to_string(tools->GetIdentifier())}));
  EXPECT_FALSE(driver::BrowserClosed(id));

  // Open again: a new DevTools browser, which closes with the browser it inspects.
  browser->GetHost()->ShowDevTools(CefWindowInfo(), tools_client.get(), CefBrowserSettings(),
                                   CefPoint());
  ASSERT_EQ(tools_client->created.size(), 2u);
  const int again = tools_client->created[1]->GetIdentifier();
  EXPECT_NE(again, tools->GetIdentifier());
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(id) && driver::BrowserClosed(again); }));
  EXPECT_TRUE(driver::BrowserIds().empty());
}

TEST(BrowserLifetimeTest, ShutdownWithABrowserOpenIsCountedAndLetsTheClientGo) {
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = NewBrowser(client.get());
  Pump(1);
  EXPECT_FALSE(client->HasOneRef());
  CefShutdown();
  EXPECT_EQ(driver::BrowsersOpenAtShutdown(), 1);
  EXPECT_TRUE(client->HasOneRef()) << "the engine no longer holds the client";
  EXPECT_FALSE(browser->GetMainFrame());
}

}  // namespace
