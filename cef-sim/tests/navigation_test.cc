// Navigations as a client sees them: the events and their order, frames and their
// identifiers, failures, stops, history.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cefsim/driver.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;
using cefsim_test::NewBrowser;
using cefsim_test::Pump;
using cefsim_test::PumpUntil;
using cefsim_test::RecordingClient;
using Lines = std::vector<std::string>;

namespace {

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cefsim_test::StartEngineWithContext());
    client = new RecordingClient();
    browser = NewBrowser(client.get());
    ASSERT_TRUE(browser);
    id = std::to_string(browser->GetIdentifier());
    client->record_view_questions = false;
    client->clear();
  }

  // Loads the address and pumps until the load has ended.
  void Load(const std::string& url) {
    const size_t before = client->events.size();
    browser->GetMainFrame()->LoadURL(url);
    ASSERT_TRUE(
        PumpUntil([&] { return client->events.size() > before && !browser->IsLoading(); }))
        << url;
  }

  CefRefPtr<RecordingClient> client;
  CefRefPtr<CefBrowser> browser;
  std::string id;
};

TEST_F(NavigationTest, PageWithSubframesGivesTheEnginesEventOrderAndFreshSubframeIds) {
  driver::ServePage("http://site.test/", "Home", {"http://site.test/a", "http://site.test/b"});
  driver::ServePage("http://site.test/b", "", {}, 404);

  browser->GetMainFrame()->LoadURL("http://site.test/");
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "before-browse " + id + " main http://site.test/",
  })) << "loading first, then OnBeforeBrowse, both inside LoadURL when no page is showing";
  EXPECT_TRUE(browser->IsLoading());
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));

  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "before-browse " + id + " main http://site.test/",
      "load-start " + id + " main",
      "address " + id + " main http://site.test/",
      "title " + id + " Home",
      "before-browse " + id + " sub http://site.test/a",
      "load-start " + id + " sub",
      "load-end " + id + " sub 200",
      "before-browse " + id + " sub http://site.test/b",
      "load-start " + id + " sub",
      "load-end " + id + " sub 404",
      "load-end " + id + " main 200",
      "loading " + id + " false",
      "title " + id + " Home",
  })) << "OnLoadStart before OnAddressChange, and the title again once loading stops";

  const auto& e = client->events;
  const int64 main_id = e[2].frame_id;
  std::vector<int64> first = {main_id, e[6].frame_id, e[9].frame_id};
  EXPECT_EQ(std::set<int64>(first.begin(), first.end()).size(), 3u) << "three different frames";
  EXPECT_EQ(e[7].frame_id, e[6].frame_id) << "a subframe's start and end name one frame";
  EXPECT_EQ(browser->GetMainFrame()->GetIdentifier(), main_id);
  EXPECT_EQ(driver::FrameIds(browser->GetIdentifier()),
            std::vector<int64_t>(first.begin(), first.end()));
  CefString url;
  ASSERT_TRUE(driver::FrameUrl(first[2], &url));
  EXPECT_EQ(url.ToString(), "http://site.test/b");
  EXPECT_EQ(browser->GetFrameCount(), 3u);
  CefRefPtr<CefFrame> sub = browser->GetFrame(first[1]);
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->IsMain());
  EXPECT_EQ(sub->GetParent()->GetIdentifier(), main_id);

  // The same page again: the main frame stays, the subframes are new frames.
  client->clear();
  browser->Reload();
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(client->lines({"title"}), (Lines{"title " + id + " Home"}))
      << "a reload's unchanged title comes only when loading stops";
  std::vector<int64_t> second = driver::FrameIds(browser->GetIdentifier());
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], main_id);
  for (int64 old : first) {
    EXPECT_NE(second[1], old);
    EXPECT_NE(second[2], old);
  }
  EXPECT_FALSE(sub->IsValid()) << "a subframe of the old document is gone";
  EXPECT_FALSE(driver::FrameUrl(first[1], &url));
}

TEST_F(NavigationTest, UnreachableHostFailsBeforeCommitWithNameNotResolved) {
  driver::UnreachableHost("down.test");
  Load("http://site.test/");
  struct Case {
    const char* url;
  } cases[] = {{"http://DOWN.test:8080/x"}, {"https://nowhere.invalid/"}};
  for (const Case& c : cases) {
    client->clear();
    Load(c.url);
    EXPECT_EQ(client->lines(), (Lines{
        "loading " + id + " true",
        "before-browse " + id + " main " + c.url,
        "load-error " + id + " main -105 ERR_NAME_NOT_RESOLVED " + c.url,
        "loading " + id + " false",
        "title " + id + " site.test",
    })) << c.url;
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/")
        << "nothing committed";
    EXPECT_FALSE(browser->CanGoBack()) << "a failed navigation makes no history entry";
  }
}

// StopLoad before the commit ends the navigation with ERR_ABORTED alone; after the commit
// the document's load ends too, with the error as its status.
TEST_F(NavigationTest, StopLoadBeforeAndAfterCommit) {
  driver::ServePage("http://site.test/", "Home", {"http://site.test/a"});
  browser->GetMainFrame()->LoadURL("http://site.test/first");
  browser->StopLoad();
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "before-browse " + id + " main http://site.test/first",
      "load-error " + id + " main -3 ERR_ABORTED http://site.test/first",
      "loading " + id + " false",
      "title " + id,
  })) << "inside StopLoad; no load start or end, no document, the title of none";
  Pump(3);
  EXPECT_FALSE(browser->HasDocument());
  browser->StopLoad();
  EXPECT_EQ(client->lines().size(), 5u) << "nothing loading: nothing happens";

  client->clear();
  driver::HoldLoads(true);
  browser->GetMainFrame()->LoadURL("http://site.test/");
  ASSERT_TRUE(PumpUntil([&] { return !client->lines({"address"}).empty(); }));
  Pump(3);
  EXPECT_TRUE(browser->IsLoading()) << "held after the commit";
  browser->StopLoad();
  driver::ReleaseLoads();
  Pump(3);
  EXPECT_EQ(client->lines({"load-", "loading", "title"}), (Lines{
      "loading " + id + " true",
      "load-start " + id + " main",
      "load-error " + id + " main -3 ERR_ABORTED http://site.test/",
      "load-end " + id + " main -3",
      "loading " + id + " false",
      "title " + id + " Home",
  }));
}

TEST_F(NavigationTest, ReleasedLoadFinishesAndCancelledBrowseGivesAbortedAndLeavesThePage) {
  driver::HoldLoads(true);
  browser->GetMainFrame()->LoadURL("http://site.test/one");
  Pump(3);
  EXPECT_TRUE(browser->IsLoading()) << "held";
  driver::HoldLoads(false);
  driver::ReleaseLoads();
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(client->lines({"load-end"}), (Lines{"load-end " + id + " main 200"}));
  client->clear();
  client->cancel_browse = [](const std::string& url, bool) {
    return url == "http://site.test/two";
  };
  browser->GetMainFrame()->LoadURL("http://site.test/two");
  EXPECT_EQ(client->lines(), (Lines{"loading " + id + " true"}))
      << "with a page showing, OnBeforeBrowse waits for its beforeunload step";
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "before-browse " + id + " main http://site.test/two",
      "load-error " + id + " main -3 ERR_ABORTED http://site.test/two",
      "loading " + id + " false",
      "title " + id + " site.test/one",
  }));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/one");
}

// A new navigation overtakes the one in progress: before its commit the old one ends with
// ERR_ABORTED at once (the loading state stays); a document still loading stops as by StopLoad
// when the new one commits.
TEST_F(NavigationTest, OvertakenNavigationsEndWithAborted) {
  Load("http://site.test/one");
  client->clear();
  browser->GetMainFrame()->LoadURL("http://site.test/two");
  browser->GetMainFrame()->LoadURL("http://site.test/three");
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "load-error " + id + " main -3 ERR_ABORTED http://site.test/two",
  }));
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(client->lines({"before-browse", "load-start", "address"}), (Lines{
      "before-browse " + id + " main http://site.test/three",
      "load-start " + id + " main",
      "address " + id + " main http://site.test/three",
  }));

  client->clear();
  driver::HoldLoads(true);
  browser->GetMainFrame()->LoadURL("http://site.test/four");
  ASSERT_TRUE(PumpUntil([&] { return !client->lines({"address"}).empty(); }));
  driver::HoldLoads(false);
  browser->GetMainFrame()->LoadURL("http://site.test/five");
  ASSERT_TRUE(PumpUntil([&] { return !browser->IsLoading(); }));
  driver::ReleaseLoads();
  Pump(3);
  EXPECT_EQ(client->lines({"load-", "loading", "address"}), (Lines{
      "loading " + id + " true back",
      "load-start " + id + " main",
      "address " + id + " main http://site.test/four",
      "load-error " + id + " main -3 ERR_ABORTED http://site.test/four",
      "load-end " + id + " main -3",
      "load-start " + id + " main",
      "address " + id + " main http://site.test/five",
      "load-end " + id + " main 200",
      "loading " + id + " false back",
  }));
}

TEST_F(NavigationTest, SameDocumentAndLoadStringNavigations) {
  Load("http://site.test/page");
  client->clear();
  browser->GetMainFrame()->LoadURL("http://site.test/page#part");
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true",
      "address " + id + " main http://site.test/page#part",
      "loading " + id + " false back",
      "title " + id + " site.test/page#part",
  })) << "no OnBeforeBrowse, load start or end for a fragment";
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/page#part");
  EXPECT_TRUE(browser->CanGoBack());

  // LoadString: the renderer shows the text; no OnBeforeBrowse, no request, status 0.
  client->clear();
  bool browsed = false;
  client->cancel_browse = [&](const std::string&, bool) { return browsed = true; };
  driver::UnreachableHost("text.test");
  browser->GetMainFrame()->LoadString("<p>hi</p>", "http://text.test/doc");
  ASSERT_TRUE(PumpUntil([&] { return !client->events.empty() && !browser->IsLoading(); }));
  EXPECT_FALSE(browsed);
  EXPECT_EQ(client->lines(), (Lines{
      "loading " + id + " true back",
      "load-start " + id + " main",
      "address " + id + " main http://text.test/doc",
      "load-end " + id + " main 0",
      "loading " + id + " false back",
      "title " + id + " text.test/doc",
  }));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://text.test/doc");
}

// A fragment link or history.pushState: the renderer commits it within the document, so
// the browser hears of the new address without OnBeforeBrowse, OnLoadStart or OnLoadEnd.
TEST_F(NavigationTest, PageMovingWithinItsDocumentGivesOnlyTheAddressChange) {
  EXPECT_FALSE(driver::NavigateInDocument(browser->GetIdentifier(), "http://site.test/#a"))
      << "no document yet";
  Load("http://site.test/page");
  const char* moves[] = {
      "http://site.test/page#part",    // a fragment link
      "http://site.test/other?q=1",    // pushState to another path of the same origin
      "http://site.test/other?q=1#x",  // and a fragment of that
  };
  for (const char* url : moves) {
    SCOPED_TRACE(url);
    const std::string back_before = browser->CanGoBack() ? " back" : "";
    client->clear();
    ASSERT_TRUE(driver::NavigateInDocument(browser->GetIdentifier(), url));
    EXPECT_TRUE(client->events.empty()) << "the page tells its browser later";
    ASSERT_TRUE(PumpUntil([&] { return !client->lines({"title"}).empty(); }));
    const std::string shown = std::string(url).substr(7);
    EXPECT_EQ(client->lines(), (Lines{
        "loading " + id + " true" + back_before,
        "address " + id + " main " + url,
        "loading " + id + " false back",
        "title " + id + " " + shown,
    }));
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), url);
    EXPECT_TRUE(browser->HasDocument());
  }
  client->clear();
  browser->GoBack();
  ASSERT_TRUE(PumpUntil([&] { return !client->events.empty() && !browser->IsLoading(); }));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/other?q=1")
      << "each move made a history entry";

  // pushState refuses another origin; nothing reaches the browser.
  client->clear();
  for (const char* url : {"http://other.test/", "https://site.test/other", "about:blank"})
    EXPECT_FALSE(driver::NavigateInDocument(browser->GetIdentifier(), url)) << url;
  Pump(2);
  EXPECT_TRUE(client->events.empty());
}

// Navigation calls made inside OnBeforeBrowse or OnLoadError wait for the callback's end;
// the last one is kept and runs from a task posted then.
TEST_F(NavigationTest, NavigationCallsInsideTheCallbacksAreDeferredAndTheLastKept) {
  std::vector<std::string> during;
  client->cancel_browse = [&](const std::string& url, bool) {
    if (url == "http://site.test/start") {
      browser->GetMainFrame()->LoadURL("http://site.test/dropped");
      browser->GetMainFrame()->LoadURL("http://site.test/kept");
      during = client->lines();
      return true;
    }
    return false;
  };
  browser->GetMainFrame()->LoadURL("http://site.test/start");
  EXPECT_EQ(during, (Lines{"loading " + id + " true",
                           "before-browse " + id + " main http://site.test/start"}))
      << "nothing ran during the callback";
  EXPECT_EQ(client->lines().back(), "title " + id) << "the cancelled one ended first";
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/kept");
  EXPECT_TRUE(client->lines({"before-browse " + id + " main http://site.test/dropped"}).empty());

  // The same inside OnLoadError: StopLoad and LoadURL wait, and the last call wins.
  driver::UnreachableHost("down.test");
  client->clear();
  client->on_load_error = [&](const std::string& url) {
    if (url != "http://down.test/")
      return;
    browser->GetMainFrame()->LoadURL("http://site.test/after-error");
    browser->StopLoad();
    browser->GetMainFrame()->LoadURL("http://site.test/after-error");
    during = client->lines();
  };
  Load("http://down.test/");
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.back(), "load-error " + id + " main -105 ERR_NAME_NOT_RESOLVED http://down.test/");
  ASSERT_TRUE(PumpUntil([&] {
    return browser->GetMainFrame()->GetURL() == "http://site.test/after-error" && !browser->IsLoading();
  }));
  EXPECT_EQ(client->lines({"before-browse"}),
            (Lines{"before-browse " + id + " main http://down.test/",
                   "before-browse " + id + " main http://site.test/after-error"}));
}

TEST_F(NavigationTest, TitleAfterLoadingStopsShowsTheAddressWhenTheDocumentHasNone) {
  struct Case {
    const char* url;
    const char* shown;
  } cases[] = {
      {"http://user:secret@h.test/", "h.test"},
      {"http://h.test/a/b?q=1", "h.test/a/b?q=1"},
      {"https://h.test/", "https://h.test"},
      {"file:///tmp/dir/page.html", "page.html"},
  };
  for (const Case& c : cases) {
    client->clear();
    Load(c.url);
    EXPECT_EQ(client->lines().back(), "title " + id + " " + c.shown) << c.url;
  }
}

TEST_F(NavigationTest, HistoryFollowsBackForwardAndANewLoadDropsTheForwardEntries) {
  EXPECT_FALSE(browser->HasDocument());
  EXPECT_TRUE(browser->GetMainFrame()->GetURL().empty());
  browser->GoBack();  // nothing to go back to
  Pump(2);
  EXPECT_TRUE(client->events.empty());

  Load("http://h.test/a");
  EXPECT_TRUE(browser->HasDocument());
  Load("http://h.test/b");
  Load("http://h.test/c");
  struct Step {
    void (CefBrowser::*move)();
    const char* url;
    bool back;
    bool forward;
  } steps[] = {
      {&CefBrowser::GoBack, "http://h.test/b", true, true},
      {&CefBrowser::GoBack, "http://h.test/a", false, true},
      {&CefBrowser::GoForward, "http://h.test/b", true, true},
  };
  for (const Step& s : steps) {
    client->clear();
    (browser.get()->*s.move)();
    ASSERT_TRUE(PumpUntil([&] { return !client->events.empty() && !browser->IsLoading(); }));
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), s.url);
    EXPECT_EQ(browser->CanGoBack(), s.back) << s.url;
    EXPECT_EQ(browser->CanGoForward(), s.forward) << s.url;
    EXPECT_EQ(client->lines({"loading"}).back(), std::string("loading ") + id + " false" +
                                          (s.back ? " back" : "") + (s.forward ? " forward" : ""));
  }
  Load("http://h.test/d");
  EXPECT_FALSE(browser->CanGoForward());
  browser->GoBack();
  Pump(3);
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://h.test/b");

  browser->GetMainFrame()->LoadString("<p>hi</p>", "http://h.test/text");
  Pump(3);
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://h.test/text");
}

TEST_F(NavigationTest, SubframeNavigationKeepsItsFrameAndCanBeCancelled) {
  driver::ServePage("http://site.test/", "", {"http://site.test/a", "http://site.test/b"});
  Load("http://site.test/");
  const int bid = browser->GetIdentifier();
  std::vector<int64_t> frames = driver::FrameIds(bid);
  ASSERT_EQ(frames.size(), 3u);

  client->clear();
  ASSERT_TRUE(driver::NavigateSubframe(bid, 1, "http://site.test/c"));
  Pump(2);
  EXPECT_EQ(client->lines(), (Lines{
      "before-browse " + id + " sub http://site.test/c",
      "load-start " + id + " sub",
      "load-end " + id + " sub 200",
  }));
  for (const auto& e : client->events)
    EXPECT_EQ(e.frame_id, frames[2]);
  EXPECT_EQ(driver::FrameIds(bid), frames);
  CefString url;
  ASSERT_TRUE(driver::FrameUrl(frames[2], &url));
  EXPECT_EQ(url.ToString(), "http://site.test/c");

  client->clear();
  client->cancel_browse = [](const std::string&, bool main) { return !main; };
  ASSERT_TRUE(driver::NavigateSubframe(bid, 0, "http://site.test/d"));
  Pump(2);
  EXPECT_EQ(client->lines(), (Lines{
      "before-browse " + id + " sub http://site.test/d",
      "load-error " + id + " sub -3 ERR_ABORTED http://site.test/d",
  }));
  ASSERT_TRUE(driver::FrameUrl(frames[1], &url));
  EXPECT_EQ(url.ToString(), "http://site.test/a");
  EXPECT_FALSE(driver::NavigateSubframe(bid, 2, "http://site.test/e")) << "there is no third";
}

TEST_F(NavigationTest, ScriptsAreRecordedPerFrameAndPageEventsReachTheDisplayHandler) {
  driver::ServePage("http://site.test/", "", {"http://site.test/a"});
  Load("http://site.test/");
  const int bid = browser->GetIdentifier();
  std::vector<int64_t> frames = driver::FrameIds(bid);
  browser->GetMainFrame()->ExecuteJavaScript("main()", "http://site.test/x.js", 7);
  browser->GetFrame(frames[1])->ExecuteJavaScript("sub()", "", 0);
  std::vector<driver::Script> scripts = driver::Scripts(bid);
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].frame_id, frames[0]);
  EXPECT_EQ(scripts[0].code.ToString(), "main()");
  EXPECT_EQ(scripts[0].url.ToString(), "http://site.test/x.js");
  EXPECT_EQ(scripts[0].line, 7);
  EXPECT_EQ(scripts[1].frame_id, frames[1]);

  client->clear();
  client->console_answer = true;
  ASSERT_TRUE(driver::ConsoleLog(bid, LOGSEVERITY_WARNING, "kept", "http://site.test/", 3));
  ASSERT_TRUE(driver::Fullscreen(bid, true));
  ASSERT_TRUE(driver::Fullscreen(bid, false));
  ASSERT_TRUE(driver::SetTitle(bid, "Now"));
  EXPECT_TRUE(client->events.empty()) << "the page's messages arrive in a later iteration";
  Pump(1);
  client->console_answer = false;
  ASSERT_TRUE(driver::ConsoleLog(bid, LOGSEVERITY_INFO, "logged", "s.js", 9));
  Pump(1);
  EXPECT_EQ(client->lines(), (Lines{
      "console " + id + " 3 kept http://site.test/:3",
      "fullscreen " + id + " on",
      "fullscreen " + id + " off",
      "title " + id + " Now",
      "console " + id + " 2 logged s.js:9",
  }));
  std::vector<CefString> logged = driver::EngineLoggedConsoleMessages();
  ASSERT_EQ(logged.size(), 1u) << "only the message the client left to the engine";
  EXPECT_EQ(logged[0].ToString(), "logged");
}

}  // namespace
