#ifndef CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// The answer to a dialog a client runs itself; the engine keeps it until called, and a
// callback dropped unanswered counts as "cancel".
class CefJSDialogCallback : public virtual CefBaseRefCounted {
 public:
  // `success`: the user pressed OK (for beforeunload: leave the page).
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

// JavaScript dialogs, asked on the UI thread. Only the beforeunload confirmation is played.
class CefJSDialogHandler : public virtual CefBaseRefCounted {
 public:
  // The page asks whether the user may leave it. False: the engine shows its own dialog. True:
  // the client shows one (or has already answered) and calls `callback` once it is dismissed.
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> /*browser*/,
                                    const CefString& /*message_text*/,
                                    bool /*is_reload*/,
                                    CefRefPtr<CefJSDialogCallback> /*callback*/) {
    return false;
  }
  // The engine's own dialog was closed.
  virtual void OnDialogClosed(CefRefPtr<CefBrowser> /*browser*/) {}
};

#endif  // CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
