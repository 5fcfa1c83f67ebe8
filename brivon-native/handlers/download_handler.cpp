// Downloads: Java decides whether the engine downloads (with its Save dialog), then hears of
// every change as a fresh DownloadItem and may cancel.
//
// The engine has no "not started": a download whose OnBeforeDownload callback is never run
// stays in progress, receiving, waiting for a target that never comes. So a download the bridge
// means not to happen (Java refuses it, no handler or no DownloadItem class to ask with, the
// handler throws) is cancelled through the engine's update callback, the one cancel the engine
// offers: at once when an update came before OnBeforeDownload (its body may have arrived by then,
// with no update to follow), else from its next update; Java hears nothing more of it. Those ids
// and callbacks are the only download state kept here. A download already running when the
// handler goes on unreported.
#include <map>
#include <set>

#include "browser/browser_tables.h"
#include "browser/my_client.h"
#include "handlers/download_item_methods.h"
#include "handlers/download_waits.h"
#include "jni/java_callback.h"
#include "jni/java_exceptions.h"
#include "jni/refs.h"
#include "jni/registry.h"
#include "jni/strings.h"
#include "jni/thread_env.h"

using brivon::BrowserId;
using brivon::HandlerSlot;
using brivon::JavaCallback;
using brivon::LocalRef;

namespace {

// Whether Java's answer to onBeforeDownload lets the engine download. Legacy clients answer
// the opposite question: whether they take the download over themselves.
bool EngineDownloads(bool answer) {
#if defined(BRIVON_LEGACY)
  return !answer;
#else
  return answer;
#endif
}

// Downloads refused in OnBeforeDownload whose cancel waits for their next update. Pumping
// thread only; an id goes when its download has ended.
std::set<uint32_t>& RefusedDownloads() {
  static std::set<uint32_t> refused;
  return refused;
}

// The last update callback of each download that has no target yet. Pumping thread only.
std::map<uint32_t, CefRefPtr<CefDownloadItemCallback>>& TargetlessCallbacks() {
  static std::map<uint32_t, CefRefPtr<CefDownloadItemCallback>> callbacks;
  return callbacks;
}

void KeepWhileTargetless(CefDownloadItem& item, CefRefPtr<CefDownloadItemCallback> callback) {
  if (!item.IsValid()) return;
  if (item.IsInProgress() && item.GetFullPath().empty()) {
    TargetlessCallbacks()[item.GetId()] = callback;
  } else {
    TargetlessCallbacks().erase(item.GetId());
  }
}

// Whether the download is to go ahead: Java asked and consenting. Any failure on the way means
// Java could not decide, and the download does not happen.
bool JavaConsents(CefRefPtr<CefBrowser> browser, CefDownloadItem& item,
                  const CefString& suggested_name) {
#if !defined(BRIVON_LEGACY)
  // Without the DownloadItem class Java could never follow or cancel the download.
  if (brivon::GetDownloadItemClass() == nullptr) return false;
#endif
  JavaCallback ask(HandlerSlot::kDownload, "onBeforeDownload",
                   "(JJLjava/lang/String;Ljava/lang/String;)Z");
  if (!ask.ready()) return false;
  const LocalRef<jstring> name = brivon::CefToJava(ask.env(), suggested_name);
  const LocalRef<jstring> url = brivon::CefToJava(ask.env(), item.GetURL());
  if (!name || !url) {
    brivon::CatchJavaException(ask.env(), false);
    return false;
  }
  // The engine's ids are unsigned 32-bit: widened without a sign.
  const std::optional<bool> answer =
      ask.CallBoolean(static_cast<jlong>(BrowserId(browser)), static_cast<jlong>(item.GetId()),
                      name.get(), url.get());
  return answer && EngineDownloads(*answer);
}

// Whether the update belongs to a refused download, which it then cancels; forgets the
// download once the engine reports it over.
bool CancelRefused(CefDownloadItem& item, CefDownloadItemCallback& callback) {
  std::set<uint32_t>& refused = RefusedDownloads();
  const auto it = refused.find(item.GetId());
  if (it == refused.end()) return false;
  if (item.IsValid() && item.IsInProgress()) {
    callback.Cancel();
  } else {
    refused.erase(it);
  }
  return true;
}

// The download's state code, from the first test that holds.
jint StateCode(CefDownloadItem& item) {
  if (item.IsInProgress()) return 0;
  if (item.IsComplete()) return 1;
  if (item.IsCanceled()) return -1;
  return -2;
}

// A new DownloadItem filled from the engine's item (left as constructed when the item is not
// valid); null with the Java exception pending when something failed.
LocalRef<jobject> NewItem(JNIEnv* env, const brivon::DownloadItemMethods& m, int64_t browser_id,
                          CefDownloadItem& item) {
  LocalRef<jobject> object(env, env->NewObject(m.item_class, m.init));
  if (!object || !item.IsValid()) return object;
  jobject o = object.get();
  env->CallVoidMethod(o, m.set_id, static_cast<jlong>(item.GetId()));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  env->CallVoidMethod(o, m.set_browser_id, static_cast<jlong>(browser_id));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  env->CallVoidMethod(o, m.set_total_bytes, static_cast<jlong>(item.GetTotalBytes()));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  env->CallVoidMethod(o, m.set_received_bytes, static_cast<jlong>(item.GetReceivedBytes()));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  env->CallVoidMethod(o, m.set_percent_complete, static_cast<jint>(item.GetPercentComplete()));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  {
    const LocalRef<jstring> path = brivon::CefToJava(env, item.GetFullPath());
    if (!path) return LocalRef<jobject>();
    env->CallVoidMethod(o, m.set_save_path, path.get());
    if (env->ExceptionCheck()) return LocalRef<jobject>();
  }
  env->CallVoidMethod(o, m.set_state, StateCode(item));
  if (env->ExceptionCheck()) return LocalRef<jobject>();
  return object;
}

}  // namespace

void MyClient::OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefDownloadItem> download_item,
                                const CefString& suggested_name,
                                CefRefPtr<CefBeforeDownloadCallback> callback) {
  const uint32_t id = download_item->GetId();
  CefRefPtr<CefDownloadItemCallback> earlier;
  const auto kept = TargetlessCallbacks().find(id);
  if (kept != TargetlessCallbacks().end()) {
    earlier = kept->second;
    TargetlessCallbacks().erase(kept);
  }
  if (!JavaConsents(browser, *download_item, suggested_name)) {
    RefusedDownloads().insert(id);
    if (earlier) earlier->Cancel();
    return;
  }

  // An empty path with the dialog: the engine asks the user, offering the suggested name.
  const jlong browser_id = static_cast<jlong>(BrowserId(browser));
  const jlong download_id = static_cast<jlong>(download_item->GetId());
  const CefString no_path;
  callback->Continue(no_path, true);
  JavaCallback tell(HandlerSlot::kDownload, "onInternalDownload", "(JJLjava/lang/String;)V");
  if (!tell.ready()) return;
  const LocalRef<jstring> path = brivon::CefToJava(tell.env(), no_path);
  if (!path) {
    brivon::CatchJavaException(tell.env(), false);
    return;
  }
  tell.CallVoid(browser_id, download_id, path.get());
}

void MyClient::OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefDownloadItem> download_item,
                                 CefRefPtr<CefDownloadItemCallback> callback) {
  if (CancelRefused(*download_item, *callback)) return;
  KeepWhileTargetless(*download_item, callback);
  brivon::ThreadEnv thread;
  JNIEnv* env = thread.env();
  if (env == nullptr) return;
  const brivon::LocalFrame frame(env, brivon::JavaCallback::kLocalCapacity);
  if (!frame.ok()) {
    brivon::CatchJavaException(env, thread.attached_here());
    return;
  }
  const jobject handler = brivon::GetHandler(HandlerSlot::kDownload);
  if (handler == nullptr) return;
  brivon::DownloadItemMethods methods;
  if (!brivon::ResolveDownloadMethods(env, handler, &methods)) {
    brivon::CatchJavaException(env, thread.attached_here());
    return;
  }
  const LocalRef<jobject> item = NewItem(env, methods, BrowserId(browser), *download_item);
  if (!item) {
    brivon::CatchJavaException(env, thread.attached_here());
    return;
  }
  const jboolean keep = env->CallBooleanMethod(handler, methods.on_download_updated, item.get());
  if (brivon::CatchJavaException(env, thread.attached_here())) return;
  if (keep == JNI_FALSE) callback->Cancel();
}

void brivon::ReleaseTargetlessDownloads() { TargetlessCallbacks().clear(); }
