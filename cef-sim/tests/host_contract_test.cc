// The engine's debug-build rules on the host and frame methods a client calls: breaking one
// is counted as a contract violation (which fails a JVM test run), and the call does what the
// release engine does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cefsim/driver.h"
#include "cefsim/native_windows.h"
#include "include/cef_drag_data.h"
#include "tests/recording_client.h"

namespace driver = cefsim::driver;

namespace {

struct Call {
  const char* name;
  std::function<void(CefRefPtr<CefBrowserHost>)> run;
};

// How many violations the call adds.
size_t ViolationsOf(const std::function<void()>& call) {
  const size_t before = driver::ContractViolations();
  call();
  return driver::ContractViolations() - before;
}

class HostContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cefsim_test::StartEngineWithContext());
    client = new cefsim_test::RecordingClient();
    windowless = cefsim_test::NewBrowser(client.get());
    ASSERT_TRUE(windowless);
    CefWindowInfo info;
    info.SetAsChild(driver::MakeNativeWindow(), CefRect(0, 0, 40, 30));
    windowed = CefBrowserHost::CreateBrowserSync(info, client.get(), "", CefBrowserSettings(),
                                                 nullptr, nullptr);
    ASSERT_TRUE(windowed);
  }

  CefRefPtr<cefsim_test::RecordingClient> client;
  CefRefPtr<CefBrowser> windowless;
  CefRefPtr<CefBrowser> windowed;
};

TEST_F(HostContractTest, AnsweringMethodsWorkOnlyOnTheUiThreadAndAnswerNothingElsewhere) {
  const std::vector<std::pair<const char*, std::function<bool(CefRefPtr<CefBrowserHost>)>>>
      calls = {
          // Each returns whether the answer is the engine's off-thread default.
          {"GetZoomLevel", [](CefRefPtr<CefBrowserHost> h) { return h->GetZoomLevel() == 0; }},
          {"HasDevTools", [](CefRefPtr<CefBrowserHost> h) { return !h->HasDevTools(); }},
          {"TryCloseBrowser", [](CefRefPtr<CefBrowserHost> h) { return !h->TryCloseBrowser(); }},
          {"GetWindowlessFrameRate",
           [](CefRefPtr<CefBrowserHost> h) { return h->GetWindowlessFrameRate() == 0; }},
          {"IsAudioMuted", [](CefRefPtr<CefBrowserHost> h) { return !h->IsAudioMuted(); }},
          {"GetVisibleNavigationEntry",
           [](CefRefPtr<CefBrowserHost> h) { return h->GetVisibleNavigationEntry() == nullptr; }},
      };
  CefRefPtr<CefBrowserHost> host = windowless->GetHost();
  host->SetZoomLevel(1.5);
  for (const auto& call : calls) {
    SCOPED_TRACE(call.first);
    bool default_answer = false;
    EXPECT_EQ(ViolationsOf([&] { std::thread([&] { default_answer = call.second(host); }).join(); }),
              1u);
    EXPECT_TRUE(default_answer);
  }
  EXPECT_EQ(ViolationsOf([&] { EXPECT_EQ(host->GetZoomLevel(), 1.5); }), 0u) << "UI thread";
  EXPECT_FALSE(driver::BrowserClosed(windowless->GetIdentifier())) << "no close from elsewhere";
}

TEST_F(HostContractTest, OffScreenMethodsNeedAWindowlessBrowser) {
  const std::vector<Call> calls = {
      {"WasHidden", [](CefRefPtr<CefBrowserHost> h) { h->WasHidden(true); }},
      {"NotifyScreenInfoChanged", [](CefRefPtr<CefBrowserHost> h) { h->NotifyScreenInfoChanged(); }},
      {"Invalidate", [](CefRefPtr<CefBrowserHost> h) { h->Invalidate(PET_VIEW); }},
      {"SendExternalBeginFrame", [](CefRefPtr<CefBrowserHost> h) { h->SendExternalBeginFrame(); }},
      {"ImeCommitText",
       [](CefRefPtr<CefBrowserHost> h) { h->ImeCommitText("x", CefRange(0, 0), 0); }},
      {"ImeCancelComposition", [](CefRefPtr<CefBrowserHost> h) { h->ImeCancelComposition(); }},
      {"DragTargetDragEnter",
       [](CefRefPtr<CefBrowserHost> h) {
         h->DragTargetDragEnter(CefDragData::Create(), CefMouseEvent(), DRAG_OPERATION_COPY);
       }},
      {"DragTargetDragOver",
       [](CefRefPtr<CefBrowserHost> h) {
         h->DragTargetDragOver(CefMouseEvent(), DRAG_OPERATION_COPY);
       }},
      {"DragTargetDragLeave", [](CefRefPtr<CefBrowserHost> h) { h->DragTargetDragLeave(); }},
      {"DragTargetDrop", [](CefRefPtr<CefBrowserHost> h) { h->DragTargetDrop(CefMouseEvent()); }},
      {"DragSourceEndedAt",
       [](CefRefPtr<CefBrowserHost> h) { h->DragSourceEndedAt(0, 0, DRAG_OPERATION_NONE); }},
      {"DragSourceSystemDragEnded",
       [](CefRefPtr<CefBrowserHost> h) { h->DragSourceSystemDragEnded(); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(ViolationsOf([&] { call.run(windowed->GetHost()); }), 1u) << "a windowed browser";
    EXPECT_EQ(ViolationsOf([&] { call.run(windowless->GetHost()); }), 0u);
  }
  EXPECT_TRUE(driver::DragCalls(windowed->GetIdentifier()).empty()) << "refused, not recorded";
}

TEST_F(HostContractTest, ExecuteJavaScriptTakesNoEmptyCodeAndNoNegativeLine) {
  CefRefPtr<CefFrame> frame = windowless->GetMainFrame();
  EXPECT_EQ(ViolationsOf([&] { frame->ExecuteJavaScript("", "", 0); }), 1u);
  EXPECT_EQ(ViolationsOf([&] { frame->ExecuteJavaScript("x();", "", -1); }), 1u);
  EXPECT_EQ(ViolationsOf([&] { frame->ExecuteJavaScript("x();", "", 0); }), 0u);
}

}  // namespace
