// Downloads, browser side. The engine asks the client for the target: without a Continue the
// download is not cancelled but waits for one, receiving meanwhile, until the client cancels
// it from an update. Continue and Cancel may come from any thread: a Continue off the UI
// thread, and every Cancel, take effect in a task of their own. A Continue with show_dialog opens the Save dialog, which
// the driver answers as the user; from then on every change reaches the client as an update
// with a snapshot of the item as that change left it (valid only during that call), and a
// callback through which the client may cancel. Several changes before the next loop
// iteration are as many updates, each with its own state, as the engine's observers get them.

#include "cefsim/downloads.h"
#include "src/download/response_download.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "include/cef_download_handler.h"
#include "include/cef_task.h"
#include "src/browser/browser_registry.h"

namespace cefsim {
namespace {

using driver::DownloadRecord;

// The target of a Continue with an empty path: the suggested name in the temporary directory.
CefString DefaultTarget(const DownloadRecord& record) {
  return std::string(driver::kTemporaryDirectory) + record.suggested_name.ToString();
}

// Runs the step now on the UI thread, else in a later loop iteration there.
void OnUiThread(const CefRefPtr<BrowserImpl>& browser, std::function<void()> step) {
  if (CefCurrentlyOn(TID_UI))
    step();
  else
    browser->PostTask(std::move(step));
}

struct Download {
  DownloadRecord record;
  int64_t total_bytes = -1;  // unknown while negative
  int64_t received_bytes = 0;
  CefString mime_type = "application/octet-stream";
  CefString content_disposition;
  CefRefPtr<BrowserImpl> browser;
};

std::mutex& DownloadsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Guarded by DownloadsMutex(); entries are never erased, so references stay valid.
std::map<uint32_t, Download>& Table() {
  static std::map<uint32_t, Download> table;
  return table;
}
std::vector<uint32_t>& StartOrder() {
  static std::vector<uint32_t> order;
  return order;
}
uint32_t g_next_id = 1;

// The download's state at one moment.
class DownloadItemImpl : public CefDownloadItem {
 public:
  DownloadItemImpl(const Download& d)
      : record_(d.record), total_(d.total_bytes), received_(d.received_bytes),
        mime_type_(d.mime_type), content_disposition_(d.content_disposition),
        valid_(d.record.stage != DownloadRecord::kRemoved) {}

  // The engine's item goes once the handler call returns.
  void Invalidate() { valid_ = false; }

  // CefDownloadItem methods:
  bool IsValid() override { return valid_; }
  bool IsInProgress() override {
    return valid_ && (record_.stage == DownloadRecord::kAsking ||
                      record_.stage == DownloadRecord::kSaveDialog ||
                      record_.stage == DownloadRecord::kInProgress);
  }
  bool IsComplete() override { return valid_ && record_.stage == DownloadRecord::kComplete; }
  bool IsCanceled() override { return valid_ && record_.stage == DownloadRecord::kCanceled; }
  int64 GetCurrentSpeed() override { return 0; }
  int GetPercentComplete() override {
    if (!valid_ || total_ <= 0)
      return -1;
    return static_cast<int>(received_ * 100 / total_);
  }
  int64 GetTotalBytes() override { return valid_ && total_ > 0 ? total_ : 0; }
  int64 GetReceivedBytes() override { return valid_ ? received_ : 0; }
  CefTime GetStartTime() override { return CefTime(); }
  CefTime GetEndTime() override { return CefTime(); }
  CefString GetFullPath() override { return valid_ ? record_.full_path : CefString(); }
  uint32 GetId() override { return valid_ ? record_.id : 0; }
  CefString GetURL() override { return valid_ ? record_.url : CefString(); }
  CefString GetOriginalUrl() override { return GetURL(); }
  CefString GetSuggestedFileName() override {
    return valid_ ? record_.suggested_name : CefString();
  }
  CefString GetContentDisposition() override {
    return valid_ ? content_disposition_ : CefString();
  }
  CefString GetMimeType() override { return valid_ ? mime_type_ : CefString(); }

 private:
  const DownloadRecord record_;
  const int64_t total_;
  const int64_t received_;
  const CefString mime_type_;
  const CefString content_disposition_;
  bool valid_;

  IMPLEMENT_REFCOUNTING(DownloadItemImpl);
};

CefRefPtr<CefDownloadHandler> HandlerOf(const CefRefPtr<BrowserImpl>& browser) {
  CefRefPtr<CefClient> client = browser->GetClient();
  return client ? client->GetDownloadHandler() : nullptr;
}

// Runs `change` on the download under the lock; true when it was there and `change` agreed.
template <class F>
bool Change(uint32_t id, F change) {
  std::lock_guard<std::mutex> lock(DownloadsMutex());
  auto it = Table().find(id);
  return it != Table().end() && change(it->second);
}

void DeliverUpdate(const Download& snapshot);

// Runs `change` on the download under the lock; when it answers true (it changed the item) the
// client hears of it in a later loop iteration, with the item as this change left it: a later
// change, made before the update runs, is not in it. True when reported.
template <class F>
bool ChangeAndReport(uint32_t id, F change) {
  Download snapshot;
  {
    std::lock_guard<std::mutex> lock(DownloadsMutex());
    auto it = Table().find(id);
    if (it == Table().end() || !change(it->second))
      return false;
    snapshot = it->second;
  }
  CefRefPtr<BrowserImpl> browser = snapshot.browser;
  browser->PostTask([snapshot]() { DeliverUpdate(snapshot); });
  return true;
}

// Updates come before a Continue and while the Save dialog is open too, and a cancel from
// one of them ends the wait; an interrupted download is not over, so it can still be
// cancelled.
void CancelNow(uint32_t id) {
  ChangeAndReport(id, [](Download& d) {
    if (d.record.stage != DownloadRecord::kAsking &&
        d.record.stage != DownloadRecord::kInProgress &&
        d.record.stage != DownloadRecord::kSaveDialog &&
        d.record.stage != DownloadRecord::kInterrupted)
      return false;
    d.record.stage = DownloadRecord::kCanceled;
    return true;
  });
}

class DownloadItemCallbackImpl : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallbackImpl(uint32_t id) : id_(id) {}

  // CefDownloadItemCallback methods:
  void Cancel() override {
    const uint32_t id = id_;
    CefRefPtr<BrowserImpl> browser;
    Change(id, [&](Download& d) {
      ++d.record.cancel_calls;
      browser = d.browser;
      return true;
    });
    // Posted even on the UI thread: the engine's cancel always runs as a task of its own.
    if (browser)
      browser->PostTask([id]() { CancelNow(id); });
  }
  // The stand-in's bodies arrive when the driver says; pausing changes nothing it models.
  void Pause() override {}
  void Resume() override {}

 private:
  const uint32_t id_;

  IMPLEMENT_REFCOUNTING(DownloadItemCallbackImpl);
};

// UI thread.
void DeliverUpdate(const Download& snapshot) {
  const CefRefPtr<BrowserImpl>& browser = snapshot.browser;
  if (browser->closed())
    return;
  CefRefPtr<CefDownloadHandler> handler = HandlerOf(browser);
  if (!handler)
    return;
  Change(snapshot.record.id, [](Download& d) {
    ++d.record.updates;
    return true;
  });
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(snapshot);
  handler->OnDownloadUpdated(browser, item.get(), new DownloadItemCallbackImpl(snapshot.record.id));
  item->Invalidate();
}

// The path is known: the download starts writing.
bool BeginWriting(Download& d, const CefString& path) {
  d.record.full_path = path;
  d.record.stage = DownloadRecord::kInProgress;
  return true;
}

// The target is given. The dialog opening is the engine's affair, no change of the item: not
// reported. An empty path is the suggested name in the temporary directory, also as the
// dialog's offer.
void ContinueNow(uint32_t id, const CefString& download_path, bool show_dialog) {
  ChangeAndReport(id, [&](Download& d) {
    if (d.record.stage != DownloadRecord::kAsking)
      return false;
    d.record.continued = true;
    d.record.continue_path = download_path;
    d.record.show_dialog = show_dialog;
    const CefString path = download_path.empty() ? DefaultTarget(d.record) : download_path;
    if (show_dialog) {
      d.record.dialog_name = path;
      d.record.stage = DownloadRecord::kSaveDialog;
      return false;
    }
    return BeginWriting(d, path);
  });
}

// Released without a Continue, it leaves the download waiting for its target.
class BeforeDownloadCallbackImpl : public CefBeforeDownloadCallback {
 public:
  explicit BeforeDownloadCallbackImpl(uint32_t id) : id_(id) {}

  // CefBeforeDownloadCallback methods:
  void Continue(const CefString& download_path, bool show_dialog) override {
    // Only the first call counts, from whichever thread it comes.
    if (continued_.exchange(true))
      return;
    const uint32_t id = id_;
    CefRefPtr<BrowserImpl> browser;
    Change(id, [&](Download& d) {
      browser = d.browser;
      return true;
    });
    const CefString path = download_path;
    if (browser)
      OnUiThread(browser, [id, path, show_dialog]() { ContinueNow(id, path, show_dialog); });
  }

 private:
  const uint32_t id_;
  std::atomic<bool> continued_{false};

  IMPLEMENT_REFCOUNTING(BeforeDownloadCallbackImpl);
};

// UI thread.
void AskClient(uint32_t id) {
  CefRefPtr<DownloadItemImpl> item;
  CefRefPtr<BrowserImpl> browser;
  CefString suggested_name;
  {
    std::lock_guard<std::mutex> lock(DownloadsMutex());
    Download& d = Table()[id];
    item = new DownloadItemImpl(d);
    browser = d.browser;
    suggested_name = d.record.suggested_name;
  }
  CefRefPtr<CefDownloadHandler> handler = browser->closed() ? nullptr : HandlerOf(browser);
  Change(id, [](Download& d) {
    d.record.asked = true;
    return true;
  });
  {
    CefRefPtr<BeforeDownloadCallbackImpl> callback = new BeforeDownloadCallbackImpl(id);
    if (handler)
      handler->OnBeforeDownload(browser, item.get(), suggested_name, callback.get());
  }
  item->Invalidate();
}

// Applies a driver step to a download that is writing, then tells the client.
template <class F>
bool WritingStep(uint32_t id, F step) {
  return ChangeAndReport(id, [&](Download& d) {
    if (d.record.stage != DownloadRecord::kInProgress)
      return false;
    step(d);
    return true;
  });
}

// A new download of the browser, asked about in a later loop iteration.
uint32_t Begin(CefRefPtr<BrowserImpl> browser, Download d) {
  if (!browser || browser->closed())
    return 0;
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(DownloadsMutex());
    id = g_next_id;
    g_next_id = g_next_id == UINT32_MAX ? 1 : g_next_id + 1;
    d.record.id = id;
    d.record.browser_id = browser->GetIdentifier();
    d.browser = browser;
    Table()[id] = d;
    StartOrder().push_back(id);
  }
  if (d.received_bytes > 0) {
    Download snapshot = d;
    snapshot.record.id = id;
    snapshot.record.browser_id = browser->GetIdentifier();
    snapshot.browser = browser;
    browser->PostTask([snapshot]() { DeliverUpdate(snapshot); });
  }
  browser->PostTask([id]() { AskClient(id); });
  return id;
}

}  // namespace

uint32_t StartResponseDownload(CefRefPtr<BrowserImpl> browser,
                               const CefString& url,
                               const Resource& served) {
  Download d;
  d.record.url = url;
  d.record.suggested_name = SuggestedFileName(url, served.content_disposition);
  d.total_bytes = served.content_length;
  const CefString type = MimeTypeOf(served);
  if (!type.empty())
    d.mime_type = type;
  d.content_disposition = served.content_disposition;
  return Begin(browser, d);
}

namespace driver {

uint32_t StartDownload(int browser_id,
                       const CefString& url,
                       const CefString& suggested_name,
                       int64_t total_bytes,
                       int64_t received_before_asking) {
  Download d;
  d.record.url = url;
  d.record.suggested_name = suggested_name;
  d.total_bytes = total_bytes;
  d.received_bytes = received_before_asking > 0 ? received_before_asking : 0;
  return Begin(FindBrowser(browser_id), d);
}

void SetNextDownloadId(uint32_t id) {
  std::lock_guard<std::mutex> lock(DownloadsMutex());
  g_next_id = id == 0 ? 1 : id;
}

bool ChooseSavePath(uint32_t id, const CefString& path) {
  return ChangeAndReport(id, [&](Download& d) {
    return d.record.stage == DownloadRecord::kSaveDialog && BeginWriting(d, path);
  });
}

// The engine cancels a download whose dialog the user cancels; its update says so.
bool CancelSaveDialog(uint32_t id) {
  return ChangeAndReport(id, [](Download& d) {
    if (d.record.stage != DownloadRecord::kSaveDialog)
      return false;
    d.record.stage = DownloadRecord::kCanceled;
    return true;
  });
}

// The body keeps arriving while the Save dialog waits for the user: that progress is reported
// too, on an item with no path yet.
bool DownloadProgress(uint32_t id, int64_t received_bytes) {
  bool unchanged = false;
  const bool stepped = ChangeAndReport(id, [&](Download& d) {
    const bool receiving = d.record.stage == DownloadRecord::kAsking ||
                           d.record.stage == DownloadRecord::kInProgress ||
                           d.record.stage == DownloadRecord::kSaveDialog;
    if (!receiving || received_bytes < d.received_bytes)
      return false;
    // No change, no update.
    unchanged = received_bytes == d.received_bytes;
    d.received_bytes = received_bytes;
    return !unchanged;
  });
  return stepped || unchanged;
}

bool CompleteDownload(uint32_t id) {
  return WritingStep(id, [](Download& d) {
    if (d.total_bytes < 0)
      d.total_bytes = d.received_bytes;
    d.received_bytes = d.total_bytes;
    d.record.stage = DownloadRecord::kComplete;
  });
}

bool InterruptDownload(uint32_t id) {
  return WritingStep(id, [](Download& d) { d.record.stage = DownloadRecord::kInterrupted; });
}

bool RemoveDownload(uint32_t id) {
  return WritingStep(id, [](Download& d) { d.record.stage = DownloadRecord::kRemoved; });
}

std::vector<DownloadRecord> Downloads() {
  std::lock_guard<std::mutex> lock(DownloadsMutex());
  std::vector<DownloadRecord> out;
  for (uint32_t id : StartOrder())
    out.push_back(Table()[id].record);
  return out;
}

bool FindDownload(uint32_t id, DownloadRecord* record) {
  std::lock_guard<std::mutex> lock(DownloadsMutex());
  auto it = Table().find(id);
  if (it == Table().end())
    return false;
  *record = it->second.record;
  return true;
}

}  // namespace driver
}  // namespace cefsim
