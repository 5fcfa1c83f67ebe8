#include "osr/page_drags.h"

#include <map>

namespace brivon {
namespace {

struct PageDrag {
  int x = 0;
  int y = 0;
  uint32 operation = DRAG_OPERATION_NONE;
};

std::map<int64_t, PageDrag>& Drags() {
  static std::map<int64_t, PageDrag> drags;
  return drags;
}

PageDrag* Held(int64_t browser_id) {
  const auto found = Drags().find(browser_id);
  return found == Drags().end() ? nullptr : &found->second;
}

// Taken out of the table before the engine is called, so that whatever it calls back finds
// the drag ended.
bool End(int64_t browser_id, CefBrowserHost* host, int x, int y, bool dropped) {
  const PageDrag* held = Held(browser_id);
  if (held == nullptr) return false;
  const PageDrag drag = *held;
  Drags().erase(browser_id);
  if (!dropped) {
    x = drag.x;
    y = drag.y;
  }
  const uint32 operation = dropped ? drag.operation : DRAG_OPERATION_NONE;
  host->DragSourceEndedAt(x, y, static_cast<cef_drag_operations_mask_t>(operation));
  host->DragSourceSystemDragEnded();
  return true;
}

}  // namespace

void HoldPageDrag(int64_t browser_id, int x, int y) {
  PageDrag drag;
  drag.x = x;
  drag.y = y;
  Drags()[browser_id] = drag;
}

bool HoldsPageDrag(int64_t browser_id) { return Held(browser_id) != nullptr; }

void MovePageDrag(int64_t browser_id, int x, int y) {
  if (PageDrag* drag = Held(browser_id)) {
    drag->x = x;
    drag->y = y;
  }
}

void SetPageDragOperation(int64_t browser_id, uint32 operation) {
  if (PageDrag* drag = Held(browser_id)) drag->operation = operation;
}

bool EndPageDragDropped(int64_t browser_id, CefBrowserHost* host, int x, int y) {
  return End(browser_id, host, x, y, true);
}

bool EndPageDragWithoutDrop(int64_t browser_id, CefBrowserHost* host) {
  return End(browser_id, host, 0, 0, false);
}

void ForgetPageDrag(int64_t browser_id) { Drags().erase(browser_id); }
void ClearPageDrags() { Drags().clear(); }

}  // namespace brivon
