// Popups a page opens with window.open: what the engine prepares before asking the client,
// how the popup's first navigation arrives, and, with pages in renderer processes, which
// process a popup's pages live in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cefsim/driver.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;
using cefsim_test::NewBrowser;
using cefsim_test::PumpUntil;

namespace {

// The engine's top-level popup window on Windows: WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN |
// WS_CLIPSIBLINGS | WS_VISIBLE, at CW_USEDEFAULT.
constexpr uint32_t kPopupStyle = 0x16CF0000;
constexpr int kUseDefault = static_cast<int>(0x80000000u);

struct PopupQuestion {
  bool user_gesture = false;
  CefWindowInfo window_info;
  bool extra_info_null = false;
  bool no_javascript_access = true;
  std::string client_same;  // "opener" when the client offered is the opener's
};

// Records what OnBeforePopup is offered and, for each browser, the transition of its main
// frame's OnBeforeBrowse request and OnLoadStart.
class PopupClient : public cefsim_test::RecordingClient {
 public:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     const CefString& target_url,
                     const CefString& target_frame_name,
                     CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& features,
                     CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override {
    PopupQuestion question;
    question.user_gesture = user_gesture;
    question.window_info = window_info;
    question.extra_info_null = extra_info == nullptr;
    question.no_javascript_access = *no_javascript_access;
    question.client_same = client.get() == this ? "opener" : "other";
    questions.push_back(question);
    if (isolate_popups)
      *no_javascript_access = true;
    return RecordingClient::OnBeforePopup(browser, frame, target_url, target_frame_name,
                                          target_disposition, user_gesture, features,
                                          window_info, client, settings, extra_info,
                                          no_javascript_access);
  }
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override {
    if (frame->IsMain())
      transitions.push_back("browse " + std::to_string(browser->GetIdentifier()) + " " +
                            std::to_string(request->GetTransitionType()));
    return RecordingClient::OnBeforeBrowse(browser, frame, request, user_gesture, is_redirect);
  }
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override {
    if (frame->IsMain())
      transitions.push_back("start " + std::to_string(browser->GetIdentifier()) + " " +
                            std::to_string(transition_type));
    RecordingClient::OnLoadStart(browser, frame, transition_type);
  }

  std::vector<PopupQuestion> questions;
  std::vector<std::string> transitions;
  bool isolate_popups = false;
};

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cefsim_test::StartEngineWithContext());
    driver::ServePage("http://site.test/", "Opener", {});
    driver::ServePage("http://site.test/popup", "Popup", {});
    driver::ServePage("http://other.test/popup", "Elsewhere", {});
    client = new PopupClient();
    opener = NewBrowser(client.get());  // windowless
    ASSERT_TRUE(opener);
    oid = opener->GetIdentifier();
    opener->GetMainFrame()->LoadURL("http://site.test/");
    ASSERT_TRUE(PumpUntil([&] { return opener->HasDocument() && !opener->IsLoading(); }));
  }

  // Opens url from the opener's page and waits for the popup's page.
  CefRefPtr<CefBrowser> OpenPopup(const std::string& url, bool features, bool gesture) {
    const size_t before = client->created.size();
    EXPECT_TRUE(driver::WindowOpen(oid, url, features, gesture));
    if (!PumpUntil([&] { return client->created.size() > before; }))
      return nullptr;
    CefRefPtr<CefBrowser> popup = client->created.back();
    EXPECT_TRUE(PumpUntil([&] { return popup->HasDocument() && !popup->IsLoading(); }));
    return popup;
  }

  CefRefPtr<PopupClient> client;
  CefRefPtr<CefBrowser> opener;
  int oid = 0;
};

TEST_F(PopupTest, TheWindowInformationStartsAsATopLevelPopupWindowNotWindowless) {
  const struct {
    bool features;
    int x, y, width, height;
  } cases[] = {
      {false, kUseDefault, kUseDefault, kUseDefault, kUseDefault},
      {true, 10, 20, 300, 200},  // the features' place and size replace the defaults
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.features ? "with features" : "without features");
    CefRefPtr<CefBrowser> popup = OpenPopup("http://site.test/popup", c.features, true);
    ASSERT_TRUE(popup);
    const PopupQuestion& question = client->questions.back();
    const CefWindowInfo& offered = question.window_info;
    EXPECT_FALSE(offered.windowless_rendering_enabled) << "even from a windowless opener";
    EXPECT_EQ(static_cast<uint32_t>(offered.style), kPopupStyle);
    EXPECT_EQ(offered.parent_window, CefWindowHandle()) << "no parent";
    EXPECT_EQ(offered.window_name.length, 0u) << "no name";
    EXPECT_EQ(offered.x, c.x);
    EXPECT_EQ(offered.y, c.y);
    EXPECT_EQ(offered.width, c.width);
    EXPECT_EQ(offered.height, c.height);
    EXPECT_TRUE(question.extra_info_null) << "nothing inherited from the opener";
    EXPECT_FALSE(question.no_javascript_access);
    EXPECT_EQ(question.client_same, "opener");

    // Left as the engine prepared it, the popup is that window.
    driver::BrowserWindowInfo made;
    ASSERT_TRUE(driver::WindowInfoOf(popup->GetIdentifier(), &made));
    EXPECT_FALSE(made.windowless);
    EXPECT_EQ(made.style, kPopupStyle);
    EXPECT_EQ(made.parent_window, 0u);
    EXPECT_EQ(made.width, c.width);
    EXPECT_FALSE(popup->GetHost()->IsWindowRenderingDisabled());
    EXPECT_NE(popup->GetHost()->GetWindowHandle(), CefWindowHandle()) << "a window of its own";
    EXPECT_EQ(popup->GetHost()->GetOpenerWindowHandle(), opener->GetHost()->GetWindowHandle());
  }
}

TEST_F(PopupTest, ThePopupsNavigationIsALinkAfterItsCreationAndTheGestureIsTheUsers) {
  for (bool gesture : {true, false}) {
    SCOPED_TRACE(gesture ? "after a click" : "from a script");
    client->transitions.clear();
    client->clear();
    CefRefPtr<CefBrowser> popup = OpenPopup("http://site.test/popup", false, gesture);
    ASSERT_TRUE(popup);
    EXPECT_EQ(client->questions.back().user_gesture, gesture);
    const std::string pid = std::to_string(popup->GetIdentifier());
    EXPECT_EQ(client->transitions, (std::vector<std::string>{
                                       "browse " + pid + " " + std::to_string(TT_LINK),
                                       "start " + pid + " " + std::to_string(TT_LINK)}));
    const std::vector<std::string> lines = client->lines({"created", "before-browse"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("created " + pid, 0), 0u) << "OnAfterCreated first: " << lines[0];
  }
}

// With pages in renderer processes (the test renderer program).
class PopupRendererTest : public PopupTest {
 protected:
  void SetUp() override {
    setenv("CEFSIM_TEST_RENDERER", CEFSIM_TEST_RENDERER_PATH, 1);
    PopupTest::SetUp();
  }

  // The OnBrowserCreated calls the renderer of this browser had when its main frame's last
  // context was made.
  std::string BrowsersCreatedIn(int browser_id) {
    std::string seen;
    EXPECT_TRUE(PumpUntil([&] {
      for (const driver::ReceivedMessage& m : driver::ReceivedProcessMessages(browser_id)) {
        if (m.name.ToString() == "test.context-created" && m.arguments[0].boolean)
          seen = m.arguments[3].string.ToString();
      }
      return !seen.empty();
    }));
    return seen;
  }
};

TEST_F(PopupRendererTest, ASameSitePopupSharesItsOpenersRendererAndEachBrowserIsAnnounced) {
  CefRefPtr<CefBrowser> popup = OpenPopup("http://site.test/popup", true, true);
  ASSERT_TRUE(popup);
  const int pid = popup->GetIdentifier();
  const int process = driver::RendererProcessId(oid);
  ASSERT_GT(process, 0);
  EXPECT_EQ(driver::RendererProcessId(pid), process) << "same site: the opener's process";
  EXPECT_EQ(driver::LiveRenderers(), 1);
  EXPECT_EQ(BrowsersCreatedIn(pid),
            std::to_string(oid) + "+extra " + std::to_string(pid) + "+extra")
      << "OnBrowserCreated for each browser, before its contexts, never a null extra_info";

  // Each browser's contexts and messages go through the one process, to their own browser.
  EXPECT_EQ(driver::WindowHasProperty(pid, driver::MainFrameId(pid), "javaQuery"), 1);
  EXPECT_EQ(driver::WindowHasProperty(oid, driver::MainFrameId(oid), "javaQuery"), 1);

  // The popup's close leaves the process to the opener; the last browser's ends it.
  popup->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(pid); }));
  EXPECT_EQ(driver::LiveRenderers(), 1);
  EXPECT_EQ(driver::WindowHasProperty(oid, driver::MainFrameId(oid), "javaQuery"), 1)
      << "the opener's page lives on";
  opener->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(oid); }));
  ASSERT_TRUE(PumpUntil([&] { return driver::LiveRenderers() == 0; }));
}

TEST_F(PopupRendererTest, AnotherSiteOrNoScriptAccessGivesThePopupARendererOfItsOwn) {
  const struct {
    const char* name;
    const char* url;
    bool isolate;
  } cases[] = {
      {"another site", "http://other.test/popup", false},
      {"no access to its opener", "http://site.test/popup", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client->isolate_popups = c.isolate;
    CefRefPtr<CefBrowser> popup = OpenPopup(c.url, false, true);
    ASSERT_TRUE(popup);
    const int pid = popup->GetIdentifier();
    EXPECT_GT(driver::RendererProcessId(pid), 0);
    EXPECT_NE(driver::RendererProcessId(pid), driver::RendererProcessId(oid));
    EXPECT_EQ(BrowsersCreatedIn(pid), std::to_string(pid) + "+extra");
    popup->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(PumpUntil([&] { return driver::BrowserClosed(pid); }));
  }
}

}  // namespace
