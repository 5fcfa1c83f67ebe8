// The drags that started in a page and that Java took over, one a browser at most, until the
// bridge ends them on the engine. Pumping thread only.
#pragma once

#include <cstdint>

#include "engine/prelude.h"
#include "include/cef_browser.h"

namespace brivon {

// The page's drag of that browser is now Java's to drive; it starts at x, y.
void HoldPageDrag(int64_t browser_id, int x, int y);
bool HoldsPageDrag(int64_t browser_id);
// Where Java last moved the drag, and the operation the engine last reported for it; nothing
// happens for a browser whose page drag is not held.
void MovePageDrag(int64_t browser_id, int x, int y);
void SetPageDragOperation(int64_t browser_id, uint32 operation);

// Ends the held page drag of that browser on the engine, as it asks of a drag the client took
// over: DragSourceEndedAt with the point and operation, then DragSourceSystemDragEnded (alone,
// the second would cancel the drag). Dropped, it ends at the drop point with the operation the
// engine last reported; otherwise at its last point with none. False when none was held.
bool EndPageDragDropped(int64_t browser_id, CefBrowserHost* host, int x, int y);
bool EndPageDragWithoutDrop(int64_t browser_id, CefBrowserHost* host);

void ForgetPageDrag(int64_t browser_id);
void ClearPageDrags();

}  // namespace brivon
