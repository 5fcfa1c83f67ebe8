#ifndef CEFSIM_SRC_BROWSER_NAVIGATION_H_
#define CEFSIM_SRC_BROWSER_NAVIGATION_H_

#include <cstdint>
#include <memory>

#include "include/cef_base.h"

namespace cefsim {

// One main-frame navigation of a browser, from its start to its end.
struct Navigation {
  enum class Kind { kLoad, kString, kReload, kHistory };

  Kind kind = Kind::kLoad;
  CefString url;
  cef_transition_type_t transition = TT_EXPLICIT;
  int history_index = -1;  // the entry a history navigation goes to
  bool aborted = false;
  bool committed = false;
  int redirects = 0;  // redirects followed so far; `url` is the last one's address
  // A navigation that had committed its document and was still loading when this one
  // began: its document stops when this one commits or ends.
  std::shared_ptr<Navigation> overtaken;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSER_NAVIGATION_H_
