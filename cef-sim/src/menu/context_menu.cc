// Context-menu requests, browser side: the engine builds the default model for what was
// clicked (in an editable field without a Delete item), lets the client change it, then,
// when items are left, hands it to the client to show. A client that shows the menu itself
// ends it through the callback; a callback let go without being run cancels the menu, so a
// request never stays open for good. A chosen command the client does not handle gets the
// engine's default action, and every menu ends with OnContextMenuDismissed.

#include "cefsim/menus.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "include/cef_context_menu_handler.h"
#include "include/cef_task.h"
#include "src/browser/browser_registry.h"
#include "src/menu/menu_model_impl.h"

namespace cefsim {
namespace {

using driver::ContextMenuRecord;
using driver::MenuTarget;

std::mutex& RecordsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<ContextMenuRecord>& Records() {
  static std::vector<ContextMenuRecord> records;
  return records;
}

template <class F>
void Update(int request, F change) {
  std::lock_guard<std::mutex> lock(RecordsMutex());
  change(Records()[static_cast<size_t>(request - 1)]);
}

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  ContextMenuParamsImpl(MenuTarget target, int x, int y, int edit_flags, const CefString& url)
      : target_(target), x_(x), y_(y), edit_flags_(edit_flags), url_(url) {}

  // CefContextMenuParams methods:
  int GetXCoord() override { return x_; }
  int GetYCoord() override { return y_; }
  TypeFlags GetTypeFlags() override {
    switch (target_) {
      case MenuTarget::kSelection:
        return static_cast<TypeFlags>(CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION);
      case MenuTarget::kEditable:
        return static_cast<TypeFlags>(CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE);
      case MenuTarget::kPage:
        break;
    }
    return CM_TYPEFLAG_PAGE;
  }
  CefString GetLinkUrl() override { return CefString(); }
  CefString GetUnfilteredLinkUrl() override { return CefString(); }
  CefString GetSourceUrl() override { return CefString(); }
  bool HasImageContents() override { return false; }
  CefString GetTitleText() override { return CefString(); }
  CefString GetPageUrl() override { return url_; }
  CefString GetFrameUrl() override { return url_; }
  CefString GetFrameCharset() override { return CefString("UTF-8"); }
  MediaType GetMediaType() override { return CM_MEDIATYPE_NONE; }
  MediaStateFlags GetMediaStateFlags() override { return CM_MEDIAFLAG_NONE; }
  CefString GetSelectionText() override {
    return target_ == MenuTarget::kSelection ? CefString("selected text") : CefString();
  }
  CefString GetMisspelledWord() override { return CefString(); }
  bool GetDictionarySuggestions(std::vector<CefString>& suggestions) override {
    suggestions.clear();
    return false;
  }
  bool IsEditable() override { return target_ == MenuTarget::kEditable; }
  bool IsSpellCheckEnabled() override { return false; }
  EditStateFlags GetEditStateFlags() override {
    return target_ == MenuTarget::kEditable ? static_cast<EditStateFlags>(edit_flags_)
                                            : CM_EDITFLAG_NONE;
  }
  bool IsCustomMenu() override { return false; }
  bool IsPepperMenu() override { return false; }

 private:
  const MenuTarget target_;
  const int x_;
  const int y_;
  const int edit_flags_;
  const CefString url_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

// The engine's default items for what was clicked.
void FillDefaultModel(CefMenuModel& model, MenuTarget target, int edit_flags,
                      CefBrowser& browser) {
  switch (target) {
    case MenuTarget::kEditable: {
      const struct {
        int id;
        const char* label;
        int flag;
      } kEditItems[] = {
          {MENU_ID_UNDO, "&Undo", CM_EDITFLAG_CAN_UNDO},
          {MENU_ID_REDO, "&Redo", CM_EDITFLAG_CAN_REDO},
          {-1, nullptr, 0},
          {MENU_ID_CUT, "Cu&t", CM_EDITFLAG_CAN_CUT},
          {MENU_ID_COPY, "&Copy", CM_EDITFLAG_CAN_COPY},
          {MENU_ID_PASTE, "&Paste", CM_EDITFLAG_CAN_PASTE},
          {-1, nullptr, 0},
          {MENU_ID_SELECT_ALL, "Select &All", CM_EDITFLAG_CAN_SELECT_ALL},
      };
      for (const auto& item : kEditItems) {
        if (item.label == nullptr) {
          model.AddSeparator();
          continue;
        }
        model.AddItem(item.id, item.label);
        model.SetEnabled(item.id, (edit_flags & item.flag) != 0);
      }
      return;
    }
    case MenuTarget::kSelection:
      model.AddItem(MENU_ID_COPY, "&Copy");
      return;
    case MenuTarget::kPage:
      model.AddItem(MENU_ID_BACK, "&Back");
      model.SetEnabled(MENU_ID_BACK, browser.CanGoBack());
      model.AddItem(MENU_ID_FORWARD, "&Forward");
      model.SetEnabled(MENU_ID_FORWARD, browser.CanGoForward());
      model.AddSeparator();
      model.AddItem(MENU_ID_PRINT, "&Print...");
      model.AddItem(MENU_ID_VIEW_SOURCE, "&View Page Source");
      return;
  }
}

// One menu from the request to its end. The end runs at most once: a command (the client's
// OnContextMenuCommand, or else the engine's default action), then OnContextMenuDismissed.
// UI thread.
class MenuSession {
 public:
  MenuSession(int request, CefRefPtr<BrowserImpl> browser, CefRefPtr<CefFrame> frame,
              CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefContextMenuHandler> handler)
      : request_(request), browser_(browser), frame_(frame), params_(params),
        handler_(handler) {}

  bool done() const { return done_; }

  // command_id -1: no command, only the dismissal.
  void End(ContextMenuRecord::Outcome outcome, int command_id, cef_event_flags_t flags) {
    if (done_)
      return;
    done_ = true;
    Update(request_, [&](ContextMenuRecord& r) {
      r.outcome = outcome;
      r.command_id = command_id;
    });
    if (command_id != -1) {
      Update(request_, [](ContextMenuRecord& r) { ++r.commands_delivered; });
      const bool handled =
          handler_ && handler_->OnContextMenuCommand(browser_, frame_, params_, command_id, flags);
      // The engine's own handling (navigating, editing, printing, showing the source) is
      // recorded, not carried out.
      if (!handled)
        Update(request_, [&](ContextMenuRecord& r) { r.default_actions.push_back(command_id); });
    }
    Dismiss();
  }

  void Dismiss() {
    Update(request_, [](ContextMenuRecord& r) { ++r.dismissed; });
    if (handler_)
      handler_->OnContextMenuDismissed(browser_, frame_);
  }

 private:
  const int request_;
  CefRefPtr<BrowserImpl> browser_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefContextMenuParams> params_;
  CefRefPtr<CefContextMenuHandler> handler_;
  bool done_ = false;
};

// Menus the engine shows itself, waiting for the driver's choice (UI thread).
std::map<int, std::shared_ptr<MenuSession>>& EngineMenus() {
  static std::map<int, std::shared_ptr<MenuSession>> menus;
  return menus;
}

// The client's way to end a menu it shows. On the UI thread it ends the menu at once; from
// another thread, in a later loop iteration. Let go without being run, it cancels the menu.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  RunContextMenuCallbackImpl(std::shared_ptr<MenuSession> session, CefRefPtr<BrowserImpl> browser)
      : session_(std::move(session)), browser_(browser) {}
  ~RunContextMenuCallbackImpl() override {
    if (!taken_.exchange(true))
      Run(ContextMenuRecord::kCanceled, -1, EVENTFLAG_NONE);
  }

  // CefRunContextMenuCallback methods:
  void Continue(int command_id, EventFlags event_flags) override {
    if (!taken_.exchange(true))
      Run(command_id == -1 ? ContextMenuRecord::kCanceled : ContextMenuRecord::kContinued,
          command_id, event_flags);
  }
  void Cancel() override {
    if (!taken_.exchange(true))
      Run(ContextMenuRecord::kCanceled, -1, EVENTFLAG_NONE);
  }

  // The client did not take the menu: the engine shows its own and ignores the callback.
  void Disown() { taken_ = true; }

 private:
  void Run(ContextMenuRecord::Outcome outcome, int command_id, cef_event_flags_t flags) {
    std::shared_ptr<MenuSession> session = session_;
    if (CefCurrentlyOn(TID_UI))
      session->End(outcome, command_id, flags);
    else
      browser_->PostTask([=]() { session->End(outcome, command_id, flags); });
  }

  const std::shared_ptr<MenuSession> session_;
  CefRefPtr<BrowserImpl> browser_;
  std::atomic<bool> taken_{false};

  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

// UI thread.
void HandleRequest(int request, CefRefPtr<BrowserImpl> browser, MenuTarget target, int x, int y,
                   int edit_flags) {
  CefRefPtr<CefClient> client = browser->GetClient();
  CefRefPtr<CefContextMenuHandler> handler = client ? client->GetContextMenuHandler() : nullptr;
  CefRefPtr<CefFrame> frame = browser->GetFocusedFrame();
  CefRefPtr<CefContextMenuParams> params =
      new ContextMenuParamsImpl(target, x, y, edit_flags, frame ? frame->GetURL() : CefString());
  CefRefPtr<CefMenuModel> model = new MenuModelImpl();
  FillDefaultModel(*model, target, edit_flags, *browser);
  auto session = std::make_shared<MenuSession>(request, browser, frame, params, handler);
  if (handler)
    handler->OnBeforeContextMenu(browser, frame, params, model);
  const int count = model->GetCount();
  Update(request, [count](ContextMenuRecord& r) { r.item_count = count; });
  if (count == 0) {
    // No menu to show; the client that emptied it hears that it is over.
    Update(request, [](ContextMenuRecord& r) { r.outcome = ContextMenuRecord::kNotShown; });
    if (handler)
      session->Dismiss();
    return;
  }
  bool client_shows = false;
  if (handler) {
    Update(request, [](ContextMenuRecord& r) { r.run_called = true; });
    CefRefPtr<RunContextMenuCallbackImpl> callback =
        new RunContextMenuCallbackImpl(session, browser);
    client_shows = handler->RunContextMenu(browser, frame, params, model, callback.get());
    if (!client_shows)
      callback->Disown();
  }
  if (!client_shows && !session->done()) {
    // The engine's own menu: the driver picks from it or dismisses it, as the user would.
    Update(request, [](ContextMenuRecord& r) { r.outcome = ContextMenuRecord::kEngineMenu; });
    EngineMenus()[request] = session;
  }
}

// The user ends the engine's own menu.
bool EndEngineMenu(int request, int command_id) {
  int browser_id;
  {
    std::lock_guard<std::mutex> lock(RecordsMutex());
    if (request < 1 || static_cast<size_t>(request) > Records().size() ||
        Records()[static_cast<size_t>(request - 1)].outcome != ContextMenuRecord::kEngineMenu)
      return false;
    browser_id = Records()[static_cast<size_t>(request - 1)].browser_id;
  }
  CefRefPtr<BrowserImpl> browser = FindBrowser(browser_id);
  if (!browser)
    return false;
  browser->PostTask([request, command_id]() {
    auto it = EngineMenus().find(request);
    if (it == EngineMenus().end())
      return;
    std::shared_ptr<MenuSession> session = it->second;
    EngineMenus().erase(it);
    session->End(command_id == -1 ? ContextMenuRecord::kEngineMenuDismissed
                                  : ContextMenuRecord::kEngineMenuChosen,
                 command_id, EVENTFLAG_NONE);
  });
  return true;
}

}  // namespace

namespace driver {

int RequestContextMenu(int browser_id, MenuTarget target, int x, int y, int edit_flags) {
  CefRefPtr<BrowserImpl> browser = FindBrowser(browser_id);
  if (!browser || browser->closed())
    return 0;
  int request;
  {
    std::lock_guard<std::mutex> lock(RecordsMutex());
    ContextMenuRecord record;
    record.browser_id = browser_id;
    Records().push_back(record);
    request = static_cast<int>(Records().size());
  }
  browser->PostTask([=]() {
    if (!browser->closed())
      HandleRequest(request, browser, target, x, y, edit_flags);
  });
  return request;
}

bool ChooseFromEngineMenu(int request, int command_id) {
  return command_id != -1 && EndEngineMenu(request, command_id);
}

bool DismissEngineMenu(int request) {
  return EndEngineMenu(request, -1);
}

std::vector<ContextMenuRecord> ContextMenus() {
  std::lock_guard<std::mutex> lock(RecordsMutex());
  return Records();
}

}  // namespace driver
}  // namespace cefsim
