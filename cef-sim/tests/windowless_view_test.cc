// The windowless view as the engine runs it: what GetViewRect must answer, when and how the
// view paints, Invalidate, the popup widget, WasResized, and the drop-target and drag-source
// calls. One engine per process, so each test starts its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/driver.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;
using cefsim_test::Pump;
using cefsim_test::PumpUntil;
using cefsim_test::RecordingApp;
using Lines = std::vector<std::string>;

namespace {

// A windowless client that records its view's callbacks as lines, with the size and scale
// the test gives it.
class ViewClient : public CefClient, public CefRenderHandler {
 public:
  struct Paint {
    bool popup;
    std::vector<CefRect> rects;
    int width;
    int height;
  };

  CefRect view_rect{0, 0, 400, 300};
  bool screen_answer = true;
  float scale = 1.0f;
  // After this many asks GetViewRect answers `later_rect` (-1: never).
  int asks_before_later = -1;
  CefRect later_rect;
  bool start_dragging_answer = true;
  std::function<void(CefRefPtr<CefBrowser>)> on_paint;
  std::function<void(CefRefPtr<CefBrowser>)> on_popup_show;

  int asks = 0;
  std::vector<Paint> paints;
  Lines lines;

  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }

  void GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect) override {
    rect = asks_before_later >= 0 && asks >= asks_before_later ? later_rect : view_rect;
    ++asks;
  }
  bool GetScreenInfo(CefRefPtr<CefBrowser>, CefScreenInfo& info) override {
    info.device_scale_factor = scale;
    return screen_answer;
  }
  void OnPaint(CefRefPtr<CefBrowser> browser,
               PaintElementType type,
               const RectList& rects,
               const void* buffer,
               int width,
               int height) override {
    EXPECT_NE(buffer, nullptr);
    paints.push_back(Paint{type == PET_POPUP, rects, width, height});
    lines.push_back(type == PET_POPUP ? "popup-paint" : "paint");
    if (on_paint)
      on_paint(browser);
  }
  void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) override {
    lines.push_back(show ? "popup-show" : "popup-hide");
    if (on_popup_show)
      on_popup_show(browser);
  }
  void OnPopupSize(CefRefPtr<CefBrowser>, const CefRect& rect) override {
    lines.push_back("popup-size " + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                    std::to_string(rect.width) + "," + std::to_string(rect.height));
  }
  bool StartDragging(CefRefPtr<CefBrowser>,
                     CefRefPtr<CefDragData>,
                     DragOperationsMask,
                     int,
                     int) override {
    lines.push_back("start-dragging");
    return start_dragging_answer;
  }
  void UpdateDragCursor(CefRefPtr<CefBrowser>, DragOperation operation) override {
    lines.push_back("drag-cursor " + std::to_string(operation));
  }

  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const std::string& l : lines)
      n += l == line ? 1 : 0;
    return n;
  }

 private:
  IMPLEMENT_REFCOUNTING(ViewClient);
};

// The engine creates a windowless view with the browser's first navigation (inside
// CreateBrowserSync when it is given an address), so each view here starts with one.
constexpr char kFirstAddress[] = "http://view.test/";

CefRefPtr<CefBrowser> NewView(CefRefPtr<ViewClient> client, int frame_rate = 0,
                              const CefString& url = kFirstAddress) {
  CefBrowserSettings settings;
  settings.windowless_frame_rate = frame_rate;
  return CefBrowserHost::CreateBrowserSync(cefsim_test::Windowless(), client.get(), url, settings,
                                           nullptr, nullptr);
}

// Starts the engine, makes a view and pumps until its first paint.
CefRefPtr<CefBrowser> StartWithView(CefRefPtr<ViewClient> client, int frame_rate = 0) {
  EXPECT_TRUE(cefsim_test::StartEngineWithContext());
  CefRefPtr<CefBrowser> browser = NewView(client, frame_rate);
  EXPECT_TRUE(PumpUntil([&] { return !client->paints.empty(); }));
  return browser;
}

// Pumps until the next view paint, moving the engine's clock past any frame interval.
bool PumpToNextPaint(CefRefPtr<ViewClient> client) {
  const size_t before = client->paints.size();
  for (int i = 0; i < 20 && client->paints.size() == before; ++i) {
    driver::AdvanceClockMs(100);
    Pump(2);
  }
  return client->paints.size() > before;
}

class WindowlessViewDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The engine CHECKs GetViewRect's answer wherever it asks: an empty rectangle stops it.
TEST_F(WindowlessViewDeathTest, AnEmptyViewRectangleStopsTheEngine) {
  const CefRect empties[] = {CefRect(0, 0, 0, 0), CefRect(0, 0, 800, 0), CefRect(0, 0, 0, 600),
                             CefRect(5, 5, -1, 600)};
  for (const CefRect& empty : empties) {
    SCOPED_TRACE(std::to_string(empty.width) + " x " + std::to_string(empty.height));
    EXPECT_DEATH(
        {
          cefsim_test::StartEngineWithContext();
          CefRefPtr<ViewClient> client = new ViewClient();
          client->view_rect = empty;
          NewView(client);
          Pump(3);
        },
        "FATAL engine check failed: GetViewRect gave an empty view rectangle");
  }
}

TEST_F(WindowlessViewDeathTest, TheScreenInformationFallbackChecksTheViewRectangleToo) {
  // GetScreenInfo false (or with empty screen rectangles) makes the engine ask GetViewRect
  // for them, under the same check; here the first ask, for the view's bounds, passes.
  for (bool screen_answer : {false, true}) {
    SCOPED_TRACE(screen_answer ? "true, rectangles left empty" : "false");
    EXPECT_DEATH(
        {
          cefsim_test::StartEngineWithContext();
          CefRefPtr<ViewClient> client = new ViewClient();
          client->screen_answer = screen_answer;
          client->asks_before_later = 1;
          client->later_rect = CefRect();
          NewView(client);
          Pump(3);
        },
        "FATAL engine check failed: GetViewRect gave an empty rectangle for the screen "
        "information");
  }
}

TEST(WindowlessViewTest, TheViewPaintsByItselfAfterCreationAndWhenADocumentCommits) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  ASSERT_EQ(client->paints.size(), 1u);
  EXPECT_FALSE(client->paints[0].popup);
  EXPECT_EQ(client->paints[0].rects, (std::vector<CefRect>{CefRect(0, 0, 400, 300)}))
      << "the first paint, of the whole view, with no Invalidate";
  EXPECT_EQ(driver::Invalidations(browser->GetIdentifier(), false), 0);

  driver::ServePage("http://paint.test/", "Painted", {});
  browser->GetMainFrame()->LoadURL("http://paint.test/");
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  ASSERT_TRUE(PumpToNextPaint(client)) << "the committed document renders";
  EXPECT_EQ(client->paints.back().rects, (std::vector<CefRect>{CefRect(0, 0, 400, 300)}));

  // A wheel event scrolls the document: another paint.
  CefMouseEvent at;
  at.x = 10;
  at.y = 10;
  Pump(3);
  const size_t before = client->paints.size();
  browser->GetHost()->SendMouseWheelEvent(at, 0, -120);
  ASSERT_TRUE(PumpToNextPaint(client));
  EXPECT_EQ(client->paints.size(), before + 1);
}

TEST(WindowlessViewTest, PaintsHaveTheViewSizeTimesTheScaleFactorRoundedDown) {
  struct Case {
    bool answer;
    float scale;
    CefRect view;
    int width;
    int height;
  } cases[] = {
      {true, 1.0f, CefRect(0, 0, 400, 300), 400, 300},
      {true, 2.0f, CefRect(0, 0, 400, 300), 800, 600},
      {true, 1.5f, CefRect(0, 0, 333, 7), 499, 10},
      {true, 1.25f, CefRect(10, 20, 101, 3), 126, 3},
      {false, 2.0f, CefRect(0, 0, 400, 300), 400, 300},  // scale factor ignored: 1
  };
  ASSERT_TRUE(cefsim_test::StartEngineWithContext());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.answer ? "" : " not answered"));
    CefRefPtr<ViewClient> client = new ViewClient();
    client->screen_answer = c.answer;
    client->scale = c.scale;
    client->view_rect = c.view;
    CefRefPtr<CefBrowser> browser = NewView(client);
    ASSERT_TRUE(PumpUntil([&] { return !client->paints.empty(); }));
    EXPECT_EQ(client->paints[0].width, c.width);
    EXPECT_EQ(client->paints[0].height, c.height);
    EXPECT_EQ(client->paints[0].rects, (std::vector<CefRect>{CefRect(0, 0, c.width, c.height)}));

    // The driver's frames have that size too.
    ASSERT_TRUE(driver::Paint(browser->GetIdentifier(), false, {}, 1, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return client->paints.size() == 2; }));
    EXPECT_EQ(client->paints[1].width, c.width);
    EXPECT_EQ(client->paints[1].height, c.height);
  }
}

TEST(WindowlessViewTest, EveryPaintHasExactlyOneDirtyRectangleClippedToTheFrame) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  const int id = browser->GetIdentifier();
  // The first document's rendering repaints the whole view; the cases start after it.
  ASSERT_TRUE(PumpUntil([&] { return browser->HasDocument() && !browser->IsLoading(); }));
  for (int i = 0; i < 5; ++i) {
    driver::AdvanceClockMs(100);
    Pump(2);
  }
  struct Case {
    const char* what;
    std::vector<CefRect> changes;
    CefRect dirty;
  } cases[] = {
      {"inside", {CefRect(10, 20, 30, 40)}, CefRect(10, 20, 30, 40)},
      {"over the edge", {CefRect(350, 280, 100, 100)}, CefRect(350, 280, 50, 20)},
      {"before the origin", {CefRect(-10, -10, 30, 20)}, CefRect(0, 0, 20, 10)},
      {"two changes in one frame interval",
       {CefRect(0, 0, 10, 10), CefRect(100, 50, 10, 10)},
       CefRect(0, 0, 110, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const CefRect& change : c.changes)
      ASSERT_TRUE(driver::ChangeContent(id, change));
    ASSERT_TRUE(PumpToNextPaint(client));
    EXPECT_EQ(client->paints.back().rects, (std::vector<CefRect>{c.dirty}));
    EXPECT_EQ(client->paints.back().width, 400);
  }

  // The driver's frames too: several damaged areas become their union, clipped.
  const size_t before = client->paints.size();
  ASSERT_TRUE(driver::Paint(id, false, {CefRect(0, 0, 5, 5), CefRect(390, 290, 50, 50)}, 2, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return client->paints.size() == before + 2; }));
  EXPECT_EQ(client->paints.back().rects, (std::vector<CefRect>{CefRect(0, 0, 400, 300)}));
}

TEST(WindowlessViewTest, FramesComeAtMostAtTheClampedFrameRate) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client, 10);
  const int id = browser->GetIdentifier();
  Pump(3);
  const size_t before = client->paints.size();
  ASSERT_TRUE(driver::ChangeContent(id, CefRect(0, 0, 10, 10)));
  ASSERT_TRUE(driver::ChangeContent(id, CefRect(20, 20, 10, 10)));
  // Within 100 ms of the last frame nothing is painted, however often the loop runs.
  Pump(20);
  EXPECT_EQ(client->paints.size(), before) << "a frame within the frame interval";
  driver::AdvanceClockMs(100);
  ASSERT_TRUE(PumpUntil([&] { return client->paints.size() == before + 1; }));
  Pump(5);
  EXPECT_EQ(client->paints.size(), before + 1) << "both changes in one frame";

  // The rate the engine works with: below 1 its default of 30, above 60 at most 60.
  struct Case {
    int set;
    int used;
  } cases[] = {{0, 30}, {-4, 30}, {1, 1}, {25, 25}, {60, 60}, {61, 60}, {1000, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(NewView(client, c.set)->GetHost()->GetWindowlessFrameRate(), c.used);
    browser->GetHost()->SetWindowlessFrameRate(c.set);
    EXPECT_EQ(browser->GetHost()->GetWindowlessFrameRate(), c.used);
  }
}

TEST(WindowlessViewTest, InvalidatePaintsTheWholeViewLaterNeverInsideTheCall) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  Pump(3);
  const size_t before = client->paints.size();
  const int asks = client->asks;
  browser->GetHost()->Invalidate(PET_VIEW);
  EXPECT_EQ(client->paints.size(), before) << "painted inside Invalidate";
  EXPECT_GT(client->asks, asks) << "the view's size in pixels is asked";
  ASSERT_TRUE(PumpToNextPaint(client));
  EXPECT_EQ(client->paints.back().rects, (std::vector<CefRect>{CefRect(0, 0, 400, 300)}));

  // Off the UI thread it is posted; for a popup with none open it does nothing.
  std::thread([&] { browser->GetHost()->Invalidate(PET_VIEW); }).join();
  browser->GetHost()->Invalidate(PET_POPUP);
  ASSERT_TRUE(PumpToNextPaint(client));
  Pump(5);
  EXPECT_EQ(driver::Invalidations(browser->GetIdentifier(), false), 2);
  for (const ViewClient::Paint& paint : client->paints)
    EXPECT_FALSE(paint.popup);
}

TEST(WindowlessViewTest, WithSoftwareCompositingInvalidateRepaintsTheLastFrameInsideTheCall) {
  CefRefPtr<RecordingApp> app = new RecordingApp();
  app->on_command_line = [](CefRefPtr<CefCommandLine> command_line) {
    command_line->AppendSwitch("disable-gpu-compositing");
  };
  ASSERT_TRUE(cefsim_test::StartEngine(app));
  CefDoMessageLoopWork();
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = NewView(client);
  ASSERT_TRUE(PumpUntil([&] { return !client->paints.empty(); }));
  const int serial = driver::PaintSerial(browser->GetIdentifier());
  browser->GetHost()->Invalidate(PET_VIEW);
  ASSERT_EQ(client->paints.size(), 2u) << "painted inside Invalidate";
  EXPECT_EQ(client->paints[1].rects, (std::vector<CefRect>{CefRect(0, 0, 400, 300)}));
  EXPECT_EQ(driver::PaintSerial(browser->GetIdentifier()), serial) << "the same frame";
}

TEST(WindowlessViewTest, APopupShowsBeforeItsSizeAndAReplacingPopupHidesTheOldOneFirst) {
  CefRefPtr<ViewClient> client = new ViewClient();
  client->scale = 2.0f;
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  const int id = browser->GetIdentifier();
  client->lines.clear();
  ASSERT_TRUE(driver::OpenPopupWidget(id, CefRect(10, 20, 60, 30)));
  ASSERT_TRUE(PumpUntil([&] { return client->Count("popup-paint") == 1; }));
  ASSERT_TRUE(driver::OpenPopupWidget(id, CefRect(5, 5, 40, 41)));
  ASSERT_TRUE(PumpUntil([&] { return client->Count("popup-paint") == 2; }));
  EXPECT_EQ(client->lines, (Lines{"popup-show", "popup-size 10,20,60,30", "popup-paint",
                                  "popup-hide", "popup-show", "popup-size 5,5,40,41",
                                  "popup-paint"}));
  const ViewClient::Paint& popup = client->paints.back();
  EXPECT_EQ(popup.width, 80) << "the popup's own size times the scale factor";
  EXPECT_EQ(popup.height, 82);
  EXPECT_EQ(popup.rects, (std::vector<CefRect>{CefRect(0, 0, 80, 82)}));

  // Closed, it is not painted again.
  ASSERT_TRUE(driver::ClosePopupWidget(id));
  Pump(3);
  browser->GetHost()->Invalidate(PET_POPUP);
  ASSERT_TRUE(driver::Paint(id, true, {}, 3, 0, 0));
  Pump(5);
  EXPECT_EQ(client->Count("popup-paint"), 2u);
  EXPECT_EQ(client->lines.back(), "popup-hide");
}

TEST(WindowlessViewTest, WasResizedLaysOutInsideTheCallButAfterAnOnPaintItWasMadeIn) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  Pump(3);
  client->view_rect = CefRect(0, 0, 200, 100);
  const int asks = client->asks;
  browser->GetHost()->WasResized();
  EXPECT_GT(client->asks, asks) << "GetViewRect inside WasResized on the UI thread";
  ASSERT_TRUE(PumpToNextPaint(client));
  EXPECT_EQ(client->paints.back().width, 200) << "a full repaint at the new size";
  EXPECT_EQ(client->paints.back().rects, (std::vector<CefRect>{CefRect(0, 0, 200, 100)}));

  // From inside OnPaint the layout waits for OnPaint to return.
  int asks_after_resize_in_paint = -1;
  client->on_paint = [&](CefRefPtr<CefBrowser> b) {
    client->on_paint = nullptr;
    client->view_rect = CefRect(0, 0, 50, 60);
    const int before = client->asks;
    b->GetHost()->WasResized();
    asks_after_resize_in_paint = client->asks - before;
  };
  ASSERT_TRUE(driver::ChangeContent(browser->GetIdentifier(), CefRect(0, 0, 1, 1)));
  ASSERT_TRUE(PumpToNextPaint(client));
  EXPECT_EQ(asks_after_resize_in_paint, 0) << "laid out inside OnPaint";
  ASSERT_TRUE(PumpToNextPaint(client));
  EXPECT_EQ(client->paints.back().width, 50);
  EXPECT_EQ(client->paints.back().height, 60);

  // Off the UI thread it is posted. A resize to the same size repaints nothing.
  const int before = client->asks;
  std::thread([&] { browser->GetHost()->WasResized(); }).join();
  EXPECT_EQ(client->asks, before);
  Pump(2);
  EXPECT_GT(client->asks, before);
  const size_t paints = client->paints.size();
  driver::AdvanceClockMs(200);
  Pump(5);
  EXPECT_EQ(client->paints.size(), paints);
}

// Drops into the view: the engine answers Enter and each Over with UpdateDragCursor in a later
// loop iteration, and ignores target calls without an Enter.
TEST(WindowlessViewTest, UpdateDragCursorAnswersEnterAndEachOverLater) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  const int id = browser->GetIdentifier();
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  CefMouseEvent at;
  at.x = 5;
  at.y = 6;

  // Nothing entered: Over, Leave and Drop do nothing.
  host->DragTargetDragOver(at, DRAG_OPERATION_COPY);
  host->DragTargetDragLeave();
  host->DragTargetDrop(at);
  Pump(3);
  EXPECT_EQ(client->Count("drag-cursor 1"), 0u);
  EXPECT_TRUE(driver::Drops(id).empty());
  for (const driver::DragCall& call : driver::DragCalls(id))
    EXPECT_TRUE(call.ignored) << call.kind;

  client->lines.clear();
  CefRefPtr<CefDragData> data = CefDragData::Create();
  data->SetFragmentText("words");
  host->DragTargetDragEnter(data, at,
                            static_cast<cef_drag_operations_mask_t>(DRAG_OPERATION_COPY | DRAG_OPERATION_MOVE));
  EXPECT_TRUE(client->lines.empty()) << "answered inside DragTargetDragEnter";
  Pump(1);
  EXPECT_EQ(client->lines, (Lines{"drag-cursor 1"}));
  host->DragTargetDragOver(at, DRAG_OPERATION_MOVE);
  host->DragTargetDragOver(at, DRAG_OPERATION_LINK);
  EXPECT_EQ(client->lines.size(), 1u) << "answered inside DragTargetDragOver";
  Pump(1);
  EXPECT_EQ(client->lines, (Lines{"drag-cursor 1", "drag-cursor 16", "drag-cursor 0"}));

  at.x = 70;
  host->DragTargetDrop(at);
  ASSERT_EQ(driver::Drops(id).size(), 1u);
  EXPECT_EQ(driver::Drops(id)[0].x, 70);
  EXPECT_EQ(driver::Drops(id)[0].text.ToString(), "words");
  host->DragTargetDrop(at);
  EXPECT_EQ(driver::Drops(id).size(), 1u) << "a second drop without an enter";
  EXPECT_TRUE(driver::DragCalls(id).back().ignored);
}

// A drag the page starts and the client takes over ends with DragSourceEndedAt followed by
// DragSourceSystemDragEnded; the second alone cancels it, as does refusing StartDragging.
TEST(WindowlessViewTest, ADragTheClientTookOverEndsAtAPointOrIsCancelled) {
  CefRefPtr<ViewClient> client = new ViewClient();
  CefRefPtr<CefBrowser> browser = StartWithView(client);
  const int id = browser->GetIdentifier();
  CefRefPtr<CefBrowserHost> host = browser->GetHost();

  // No drag yet: the source calls are ignored.
  host->DragSourceEndedAt(1, 2, DRAG_OPERATION_COPY);
  host->DragSourceSystemDragEnded();
  EXPECT_TRUE(driver::SourceDragEnds(id).empty());

  struct Case {
    const char* what;
    bool taken;
    bool ended_at;
    driver::SourceDragEnd expected;
  } cases[] = {
      {"ended at a point", true, true, {false, 30, 40, DRAG_OPERATION_MOVE}},
      {"system drag ended alone", true, false, {true, 0, 0, DRAG_OPERATION_NONE}},
      {"refused", false, false, {true, 0, 0, DRAG_OPERATION_NONE}},
  };
  size_t ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client->start_dragging_answer = c.taken;
    ASSERT_TRUE(driver::StartDrag(id, "text", DRAG_OPERATION_MOVE, 1, 1));
    ASSERT_TRUE(PumpUntil([&] { return driver::StartDraggingAnswers(id).size() == ends + 1; }));
    if (c.taken) {
      if (c.ended_at)
        host->DragSourceEndedAt(30, 40, DRAG_OPERATION_MOVE);
      EXPECT_EQ(driver::SourceDragEnds(id).size(), ends) << "not ended before SystemDragEnded";
      host->DragSourceSystemDragEnded();
    }
    ++ends;
    const std::vector<driver::SourceDragEnd> seen = driver::SourceDragEnds(id);
    ASSERT_EQ(seen.size(), ends);
    EXPECT_EQ(seen.back().cancelled, c.expected.cancelled);
    EXPECT_EQ(seen.back().x, c.expected.x);
    EXPECT_EQ(seen.back().y, c.expected.y);
    EXPECT_EQ(seen.back().operation, c.expected.operation);
    host->DragSourceSystemDragEnded();
    EXPECT_EQ(driver::SourceDragEnds(id).size(), ends) << "a drag ends once";
  }
}

}  // namespace
