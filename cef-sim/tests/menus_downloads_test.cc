// Context menus and downloads as a client sees them: the default models, how a menu ends, and
// a download's life from the client's consent to its end.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cefsim/driver.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_download_handler.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;
using cefsim_test::NewBrowser;
using cefsim_test::Pump;
using cefsim_test::PumpUntil;
using Lines = std::vector<std::string>;

namespace {

class MenuAndDownloadClient : public cefsim_test::RecordingClient,
                              public CefContextMenuHandler,
                              public CefDownloadHandler {
 public:
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }

  // Context menus: RunContextMenu answers run_answer; the callback is kept when asked.
  bool run_answer = true;
  bool keep_callback = false;
  bool clear_model = false;
  std::vector<int> ids;
  std::vector<bool> enabled;
  CefRefPtr<CefRunContextMenuCallback> kept;
  std::vector<int> commands;

  void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                           CefRefPtr<CefContextMenuParams>, CefRefPtr<CefMenuModel> model) override {
    if (clear_model)
      model->Clear();
  }
  bool RunContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                      CefRefPtr<CefMenuModel> model,
                      CefRefPtr<CefRunContextMenuCallback> callback) override {
    ids.clear();
    enabled.clear();
    for (int i = 0; i < model->GetCount(); ++i) {
      ids.push_back(model->GetCommandIdAt(i));
      enabled.push_back(model->IsEnabledAt(i));
    }
    if (keep_callback)
      kept = callback;
    return run_answer;
  }
  bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                            CefRefPtr<CefContextMenuParams>, int command_id,
                            EventFlags) override {
    commands.push_back(command_id);
    return handle_commands;
  }
  void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) override {
    ++dismissals;
  }
  bool handle_commands = true;
  int dismissals = 0;

  // Downloads: Continue with continue_path / show_dialog when consent is set.
  bool consent = false;
  CefString continue_path;
  bool show_dialog = true;
  std::vector<int> update_states;  // 0 in progress, 1 complete, -1 cancelled, -2 other
  std::vector<int64> update_received;
  std::vector<std::string> update_paths;
  bool cancel_on_update = false;
  // Kept instead of run, for a test to run them from another thread.
  bool keep_download_callbacks = false;
  CefRefPtr<CefBeforeDownloadCallback> before_callback;
  CefRefPtr<CefDownloadItemCallback> update_callback;
  // What OnBeforeDownload was told: "name|url|total|percent|mime|disposition".
  std::vector<std::string> asked;

  void OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    asked.push_back(suggested_name.ToString() + "|" + item->GetURL().ToString() + "|" +
                    std::to_string(item->GetTotalBytes()) + "|" +
                    std::to_string(item->GetPercentComplete()) + "|" +
                    item->GetMimeType().ToString() + "|" +
                    item->GetContentDisposition().ToString());
    if (keep_download_callbacks)
      before_callback = callback;
    else if (consent)
      callback->Continue(continue_path, show_dialog);
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    update_states.push_back(item->IsInProgress() ? 0
                            : item->IsComplete() ? 1
                            : item->IsCanceled() ? -1
                                                 : -2);
    update_received.push_back(item->GetReceivedBytes());
    update_paths.push_back(item->GetFullPath().ToString());
    if (keep_download_callbacks)
      update_callback = callback;
    if (cancel_on_update)
      callback->Cancel();
  }
};

class MenusDownloadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cefsim_test::StartEngineWithContext());
    client = new MenuAndDownloadClient();
    browser = NewBrowser(client.get());
    ASSERT_TRUE(browser);
    id = browser->GetIdentifier();
  }

  driver::ContextMenuRecord Menu(driver::MenuTarget target, int edit_flags = 0) {
    const int request = driver::RequestContextMenu(id, target, 1, 2, edit_flags);
    EXPECT_GT(request, 0);
    EXPECT_TRUE(PumpUntil([&] {
      return driver::ContextMenus()[static_cast<size_t>(request - 1)].outcome !=
             driver::ContextMenuRecord::kPending || client->kept;
    }));
    return driver::ContextMenus()[static_cast<size_t>(request - 1)];
  }

  CefRefPtr<MenuAndDownloadClient> client;
  CefRefPtr<CefBrowser> browser;
  int id = 0;
};

TEST_F(MenusDownloadsTest, DefaultModelsFollowTheTargetAndAnEditableFieldHasNoDeleteItem) {
  Menu(driver::MenuTarget::kPage);
  EXPECT_EQ(client->ids, (std::vector<int>{MENU_ID_BACK, MENU_ID_FORWARD, -1, MENU_ID_PRINT,
                                           MENU_ID_VIEW_SOURCE}));
  EXPECT_EQ(client->enabled, (std::vector<bool>{false, false, true, true, true}));

  Menu(driver::MenuTarget::kEditable, CM_EDITFLAG_CAN_COPY | CM_EDITFLAG_CAN_DELETE);
  EXPECT_EQ(client->ids, (std::vector<int>{MENU_ID_UNDO, MENU_ID_REDO, -1, MENU_ID_CUT,
                                           MENU_ID_COPY, MENU_ID_PASTE, -1,
                                           MENU_ID_SELECT_ALL}));
  EXPECT_EQ(client->enabled,
            (std::vector<bool>{false, false, true, false, true, false, true, false}));

  Menu(driver::MenuTarget::kSelection);
  EXPECT_EQ(client->ids, (std::vector<int>{MENU_ID_COPY}));
}

TEST_F(MenusDownloadsTest, EveryMenuEndsDismissedAndAnUnhandledCommandGetsTheDefaultAction) {
  using R = driver::ContextMenuRecord;
  enum class End { kRelease, kCancel, kContinueNone, kContinue, kEngineChoose, kEngineDismiss };
  const struct {
    const char* name;
    End end;
    int command;
    bool handled;
    R::Outcome outcome;
    std::vector<int> commands;  // OnContextMenuCommand calls
    std::vector<int> default_actions;
  } cases[] = {
      {"released unrun", End::kRelease, 0, true, R::kCanceled, {}, {}},
      {"cancelled", End::kCancel, 0, true, R::kCanceled, {}, {}},
      {"continued with -1", End::kContinueNone, -1, true, R::kCanceled, {}, {}},
      {"handled command", End::kContinue, MENU_ID_PRINT, true, R::kContinued, {MENU_ID_PRINT}, {}},
      {"unhandled command", End::kContinue, MENU_ID_VIEW_SOURCE, false, R::kContinued,
       {MENU_ID_VIEW_SOURCE}, {MENU_ID_VIEW_SOURCE}},
      {"engine menu, unhandled choice", End::kEngineChoose, MENU_ID_BACK, false,
       R::kEngineMenuChosen, {MENU_ID_BACK}, {MENU_ID_BACK}},
      {"engine menu closed", End::kEngineDismiss, 0, true, R::kEngineMenuDismissed, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client->commands.clear();
    client->dismissals = 0;
    client->handle_commands = c.handled;
    const bool engine_menu = c.end == End::kEngineChoose || c.end == End::kEngineDismiss;
    client->run_answer = !engine_menu;
    client->keep_callback = !engine_menu;
    const int request = driver::RequestContextMenu(id, driver::MenuTarget::kPage, 3, 4);
    ASSERT_TRUE(PumpUntil([&] {
      return client->kept || driver::ContextMenus()[static_cast<size_t>(request - 1)].outcome ==
                                 R::kEngineMenu;
    }));
    EXPECT_EQ(client->dismissals, 0) << "open until its end";
    switch (c.end) {
      case End::kRelease:
        client->kept = nullptr;
        break;
      case End::kCancel:
        client->kept->Cancel();
        break;
      case End::kContinueNone:
      case End::kContinue:
        client->kept->Continue(c.command, EVENTFLAG_NONE);
        break;
      case End::kEngineChoose:
        ASSERT_TRUE(driver::ChooseFromEngineMenu(request, c.command));
        break;
      case End::kEngineDismiss:
        ASSERT_TRUE(driver::DismissEngineMenu(request));
        break;
    }
    client->kept = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return client->dismissals > 0; }));
    Pump(2);
    const R record = driver::ContextMenus()[static_cast<size_t>(request - 1)];
    EXPECT_EQ(record.outcome, c.outcome);
    EXPECT_EQ(client->commands, c.commands);
    EXPECT_EQ(record.default_actions, c.default_actions) << "recorded, not carried out";
    EXPECT_EQ(client->dismissals, 1) << "after the command, once";
    EXPECT_EQ(record.dismissed, 1);
    EXPECT_FALSE(driver::DismissEngineMenu(request)) << "ended";
  }
  EXPECT_FALSE(browser->IsLoading()) << "BACK's default action navigates nothing here";
}

TEST_F(MenusDownloadsTest, AnEmptiedModelIsNeverRunAndIsDismissedAtOnce) {
  using R = driver::ContextMenuRecord;
  client->clear_model = true;
  const R empty = Menu(driver::MenuTarget::kPage);
  EXPECT_EQ(empty.outcome, R::kNotShown);
  EXPECT_FALSE(empty.run_called) << "no RunContextMenu for a model without items";
  EXPECT_EQ(empty.dismissed, 1);
  EXPECT_EQ(client->dismissals, 1);
}

TEST_F(MenusDownloadsTest, ADownloadNeverContinuedStaysInProgressReceivingUntilCancelled) {
  using D = driver::DownloadRecord;
  driver::DownloadRecord record;
  const uint32_t waiting = driver::StartDownload(id, "http://f.test/a", "a.bin", 10);
  ASSERT_TRUE(PumpUntil([&] { return driver::FindDownload(waiting, &record) && record.asked; }));
  Pump(3);
  ASSERT_TRUE(driver::FindDownload(waiting, &record));
  EXPECT_EQ(record.stage, D::kAsking) << "a callback released unrun cancels nothing";
  EXPECT_TRUE(client->update_states.empty());

  ASSERT_TRUE(driver::DownloadProgress(waiting, 4)) << "the body arrives before any Continue";
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() == 1; }));
  EXPECT_EQ(client->update_states, (std::vector<int>{0})) << "in progress, without a target";
  EXPECT_EQ(client->update_paths, (Lines{""}));
  EXPECT_FALSE(driver::CompleteDownload(waiting)) << "no target, no completion";

  client->cancel_on_update = true;
  ASSERT_TRUE(driver::DownloadProgress(waiting, 8));
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() == 3; }));
  EXPECT_EQ(client->update_states, (std::vector<int>{0, 0, -1}));
  ASSERT_TRUE(driver::FindDownload(waiting, &record));
  EXPECT_EQ(record.stage, D::kCanceled);
  EXPECT_FALSE(driver::DownloadProgress(waiting, 9)) << "a cancelled download takes no more";
}

TEST_F(MenusDownloadsTest, AnEmptyPathMeansTheTemporaryDirectoryAlsoAsTheDialogsOffer) {
  using D = driver::DownloadRecord;
  driver::DownloadRecord record;
  client->consent = true;
  // continue path, dialog; where it is written, or what the dialog offers
  const struct {
    const char* path;
    bool dialog;
    std::string expected;
  } cases[] = {
      {"", false, std::string(driver::kTemporaryDirectory) + "t.bin"},
      {"", true, std::string(driver::kTemporaryDirectory) + "t.bin"},
      {"/data/out/t.bin", false, "/data/out/t.bin"},
      {"/data/out/t.bin", true, "/data/out/t.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.dialog ? " with dialog" : ""));
    client->continue_path = c.path;
    client->show_dialog = c.dialog;
    const uint32_t download = driver::StartDownload(id, "http://f.test/t", "t.bin", 10);
    ASSERT_TRUE(PumpUntil([&] {
      return driver::FindDownload(download, &record) && record.stage != D::kAsking;
    }));
    EXPECT_EQ(record.stage, c.dialog ? D::kSaveDialog : D::kInProgress);
    EXPECT_EQ((c.dialog ? record.dialog_name : record.full_path).ToString(), c.expected);
  }
}

TEST_F(MenusDownloadsTest, ContinueAndCancelWorkFromAnyThreadInALaterLoopIteration) {
  using D = driver::DownloadRecord;
  driver::DownloadRecord record;
  client->keep_download_callbacks = true;
  const uint32_t download = driver::StartDownload(id, "http://f.test/g", "g.bin", 10);
  ASSERT_TRUE(PumpUntil([&] { return client->before_callback != nullptr; }));
  std::thread([&] {
    client->before_callback->Continue("/tmp/g.bin", false);
    client->before_callback->Continue("/tmp/other.bin", false);
  }).join();
  ASSERT_TRUE(driver::FindDownload(download, &record));
  EXPECT_EQ(record.stage, D::kAsking) << "posted to the UI thread";
  ASSERT_TRUE(PumpUntil([&] { return client->update_callback != nullptr; }));
  ASSERT_TRUE(driver::FindDownload(download, &record));
  EXPECT_EQ(record.stage, D::kInProgress);
  EXPECT_EQ(record.full_path.ToString(), "/tmp/g.bin") << "only the first Continue counts";

  std::thread([&] { client->update_callback->Cancel(); }).join();
  ASSERT_TRUE(driver::FindDownload(download, &record));
  EXPECT_EQ(record.stage, D::kInProgress) << "posted to the UI thread";
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() == 2; }));
  EXPECT_EQ(client->update_states, (std::vector<int>{0, -1}));
  client->before_callback = nullptr;
  client->update_callback = nullptr;
}

TEST_F(MenusDownloadsTest, EachChangeIsReportedAsItWasAndTheCancelledDialogAsCancelled) {
  using D = driver::DownloadRecord;
  client->consent = true;
  client->continue_path = "";
  client->show_dialog = true;
  const uint32_t download = driver::StartDownload(id, "http://f.test/c", "c.bin", 100);
  driver::DownloadRecord record;
  ASSERT_TRUE(PumpUntil([&] {
    return driver::FindDownload(download, &record) && record.stage == D::kSaveDialog;
  }));
  Pump(3);
  EXPECT_TRUE(client->update_states.empty()) << "an open dialog is no change of the item";
  // Changes before the next loop iteration: an update each, as its change left the item.
  ASSERT_TRUE(driver::DownloadProgress(download, 30)) << "the body arrives during the dialog";
  ASSERT_TRUE(driver::ChooseSavePath(download, "/tmp/c.bin"));
  ASSERT_TRUE(driver::DownloadProgress(download, 60));
  ASSERT_TRUE(driver::DownloadProgress(download, 60)) << "the same count is no step back";
  EXPECT_FALSE(driver::DownloadProgress(download, 10)) << "bytes received do not shrink";
  ASSERT_TRUE(driver::CompleteDownload(download));
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() >= 4; }));
  Pump(3);
  EXPECT_EQ(client->update_states, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(client->update_received, (std::vector<int64>{30, 30, 60, 100}));
  EXPECT_EQ(client->update_paths, (Lines{"", "/tmp/c.bin", "/tmp/c.bin", "/tmp/c.bin"}));
  ASSERT_TRUE(driver::FindDownload(download, &record));
  EXPECT_EQ(record.updates, 4);

  client->update_states.clear();
  const uint32_t declined = driver::StartDownload(id, "http://f.test/d", "d.bin", 100);
  ASSERT_TRUE(PumpUntil([&] {
    return driver::FindDownload(declined, &record) && record.stage == D::kSaveDialog;
  }));
  ASSERT_TRUE(driver::CancelSaveDialog(declined));
  ASSERT_TRUE(PumpUntil([&] { return !client->update_states.empty(); }));
  Pump(3);
  EXPECT_EQ(client->update_states, (std::vector<int>{-1})) << "one update, cancelled";
  EXPECT_FALSE(driver::ChooseSavePath(declined, "/tmp/d.bin"));

  client->update_states.clear();
  const uint32_t dropped = driver::StartDownload(id, "http://f.test/e", "e.bin", 100);
  ASSERT_TRUE(PumpUntil([&] {
    return driver::FindDownload(dropped, &record) && record.stage == D::kSaveDialog;
  }));
  client->cancel_on_update = true;
  ASSERT_TRUE(driver::DownloadProgress(dropped, 10));
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() >= 2; }));
  client->cancel_on_update = false;
  EXPECT_EQ(client->update_states, (std::vector<int>{0, -1}))
      << "a cancel from an update during the dialog cancels";
  EXPECT_FALSE(driver::ChooseSavePath(dropped, "/tmp/e.bin")) << "the dialog went with it";

  client->update_states.clear();
  client->show_dialog = false;
  client->continue_path = "/tmp/f.bin";
  const uint32_t broken = driver::StartDownload(id, "http://f.test/f", "f.bin", 100);
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() == 1; }));
  client->cancel_on_update = true;
  ASSERT_TRUE(driver::InterruptDownload(broken));
  ASSERT_TRUE(PumpUntil([&] { return client->update_states.size() >= 3; }));
  EXPECT_EQ(client->update_states, (std::vector<int>{0, -2, -1}))
      << "an interrupted download can still be cancelled";
}

TEST_F(MenusDownloadsTest, ANavigationToADownloadEndsBeforeCommitAndThePageStays) {
  driver::ServePage("http://site.test/", "Home", {});
  const std::string bid = std::to_string(id);
  struct Case {
    const char* url;
    const char* mime;
    const char* disposition;
    int64_t length;
    const char* name;  // null: the engine shows the response
    const char* total;
    const char* item_mime;  // the item's type: the header's, lower-cased, without parameters
  } cases[] = {
      {"http://files.test/r", "application/pdf", "attachment; filename=\"q3; report.pdf\"", 1200,
       "q3; report.pdf", "1200", "application/pdf"},
      {"http://files.test/dir/archive%20v2.zip?x=/y", "application/zip", "", -1,
       "archive v2.zip", "0", "application/zip"},
      {"http://files.test/n", "text/plain",
       "Attachment; filename*=UTF-8''%C3%A9t%C3%A9.txt; filename=\"ete.txt\"", 5,
       "\u00e9t\u00e9.txt", "5", "text/plain"},
      {"http://files.test/e", "", "attachment; filename=\"..\\..\\up/passwd\"", 3, "passwd",
       "3", "application/octet-stream"},
      {"http://files.test/", "Application/X-Thing; q=1", "", 7, "download", "7",
       "application/x-thing"},
      {"http://files.test/data.csv", "text/csv", "", 10, "data.csv", "10", "text/csv"},
      {"http://files.test/notes.txt", "text/plain; charset=utf-8", "inline", 10, nullptr, "", ""},
      {"http://files.test/pic", "image/png", "", 10, nullptr, "", ""},
      {"http://files.test/page", "", "", 10, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    driver::ServeResponse(c.url, c.mime, c.disposition, c.length);
    browser->GetMainFrame()->LoadURL("http://site.test/");
    ASSERT_TRUE(PumpUntil([&] { return browser->GetMainFrame()->GetURL() == "http://site.test/" &&
                                       !browser->IsLoading(); }));
    client->clear();
    client->asked.clear();
    browser->GetMainFrame()->LoadURL(c.url);
    ASSERT_TRUE(PumpUntil([&] { return !client->events.empty() && !browser->IsLoading(); }));
    if (c.name == nullptr) {
      EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), c.url) << "shown, committed";
      Pump(3);
      EXPECT_TRUE(client->asked.empty());
      continue;
    }
    EXPECT_EQ(client->lines({"loading", "before-browse", "load-", "title"}), (Lines{
        "loading " + bid + " true" + (browser->CanGoBack() ? " back" : ""),
        "before-browse " + bid + " main " + c.url,
        "load-error " + bid + " main -3 ERR_ABORTED " + c.url,
        "loading " + bid + " false" + (browser->CanGoBack() ? " back" : ""),
        "title " + bid + " Home",
    }));
    ASSERT_TRUE(PumpUntil([&] { return !client->asked.empty(); }));
    EXPECT_EQ(client->asked, (Lines{std::string(c.name) + "|" + c.url + "|" + c.total + "|" +
                                    (c.length > 0 ? "0" : "-1") + "|" +
                                    c.item_mime + "|" + c.disposition}));
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/");
    EXPECT_EQ(driver::Downloads().back().suggested_name.ToString(), c.name);
  }

  // A subframe whose address is a download gets no document; the page around it loads on.
  driver::ServePage("http://site.test/framed", "Framed", {"http://files.test/r"});
  client->clear();
  client->asked.clear();
  browser->GetMainFrame()->LoadURL("http://site.test/framed");
  ASSERT_TRUE(PumpUntil([&] { return !client->events.empty() && !browser->IsLoading() &&
                                     !client->asked.empty(); }));
  EXPECT_EQ(client->lines({"before-browse", "load-", "title"}), (Lines{
      "before-browse " + bid + " main http://site.test/framed",
      "load-start " + bid + " main",
      "title " + bid + " Framed",
      "before-browse " + bid + " sub http://files.test/r",
      "load-error " + bid + " sub -3 ERR_ABORTED http://files.test/r",
      "load-end " + bid + " main 200",
      "title " + bid + " Framed",
  }));
  EXPECT_EQ(client->asked.size(), 1u);
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://site.test/framed");
}

}  // namespace
