#ifndef CEFSIM_DRIVER_CEFSIM_MENUS_H_
#define CEFSIM_DRIVER_CEFSIM_MENUS_H_

// Context menus the user asks for on a page, and what the client made of each. The engine
// handles a request browser-side, as it does for a renderer's request, in a later loop
// iteration. Every function may be called from any thread.

#include <vector>

namespace cefsim {
namespace driver {

enum class MenuTarget {
  kPage,       // a plain page area
  kSelection,  // selected text
  kEditable,   // an editable field; edit_flags say what it can do (CM_EDITFLAG_*)
};

// A right-click at x, y (view coordinates) in the focused frame (the main frame). The request's number (from
// 1), or 0 when the browser is unknown or closed.
int RequestContextMenu(int browser_id, MenuTarget target, int x, int y, int edit_flags = 0);

struct ContextMenuRecord {
  enum Outcome {
    kPending,       // the request has not been handled yet, or the client's menu is still open
    kNotShown,      // the model had no items: no menu at all
    kEngineMenu,    // RunContextMenu answered false (or there was no handler): the engine's own
                    // menu is open
    kContinued,     // the client ran the callback's Continue with a command
    kCanceled,      // the client ran Cancel (or Continue with -1), or let the callback go unrun
    kEngineMenuChosen,     // the user chose a command from the engine's own menu
    kEngineMenuDismissed,  // the user closed the engine's own menu without a choice
  };
  int browser_id = 0;
  int item_count = 0;  // after OnBeforeContextMenu
  bool run_called = false;
  Outcome outcome = kPending;
  int command_id = 0;  // with kContinued or kEngineMenuChosen
  // OnContextMenuCommand calls the engine made (one for a chosen command).
  int commands_delivered = 0;
  // Commands the client did not handle, whose default action the engine took (recorded
  // only: the stand-in neither navigates, edits, prints nor opens files for them).
  std::vector<int> default_actions;
  int dismissed = 0;  // OnContextMenuDismissed calls
};

// The user picks command_id from the engine's own menu, or closes it. False unless the
// request's engine menu is open. The choice takes effect in a later loop iteration.
bool ChooseFromEngineMenu(int request, int command_id);
bool DismissEngineMenu(int request);

// Every request, in the order they were made (request n at index n - 1).
std::vector<ContextMenuRecord> ContextMenus();

}  // namespace driver
}  // namespace cefsim

#endif  // CEFSIM_DRIVER_CEFSIM_MENUS_H_
