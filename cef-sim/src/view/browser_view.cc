// A windowless browser's view: layout, frames, the popup widget, the cursor, drags the page
// starts, and the host's input and drop-target calls, which are recorded. All client calls
// run on the UI thread; a closed browser's host does nothing.
//
// Frames follow the engine's compositor: damage is collected and painted in a frame task, at
// most one frame of each element per frame interval, at the size the client's GetViewRect
// gives times the device scale factor, with exactly one dirty rectangle clipped to the frame.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "include/cef_command_line.h"
#include "src/browser/browser_impl.h"
#include "src/browser/browser_registry.h"
#include "src/engine.h"
#include "src/engine_check.h"

namespace cefsim {
namespace {

// Damage that covers any frame: clipped to the frame's size when it is painted.
constexpr int kWholeSide = 1 << 28;
// Switch under which the engine composites in software and paints Invalidate at once.
constexpr char kSoftwareCompositingSwitch[] = "disable-gpu-compositing";

CefRect Whole(int width, int height) {
  return CefRect(0, 0, width, height);
}

bool Empty(const CefRect& r) {
  return r.width <= 0 || r.height <= 0;
}

CefRect Intersect(const CefRect& a, const CefRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0)
    return CefRect();
  return CefRect(x0, y0, x1 - x0, y1 - y0);
}

CefRect Union(const CefRect& a, const CefRect& b) {
  if (Empty(a))
    return b;
  if (Empty(b))
    return a;
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return CefRect(x0, y0, x1 - x0, y1 - y0);
}

// A side in view coordinates as pixels: scaled and rounded down.
int InPixels(int side, float scale) {
  return static_cast<int>(std::floor(static_cast<double>(side) * scale));
}

// The operation a page's drop target takes of what a drag allows: a copy when it may,
// else a move, else nothing.
uint32 AcceptedOperation(uint32 allowed) {
  if (allowed & DRAG_OPERATION_COPY)
    return DRAG_OPERATION_COPY;
  if (allowed & DRAG_OPERATION_MOVE)
    return DRAG_OPERATION_MOVE;
  return DRAG_OPERATION_NONE;
}

bool OnUiThread() {
  std::lock_guard<std::mutex> lock(EngineMutex());
  return State().on_ui_thread();
}

bool SoftwareCompositing() {
  CefRefPtr<CefCommandLine> command_line;
  {
    std::lock_guard<std::mutex> lock(EngineMutex());
    command_line = State().global_command_line;
  }
  return command_line && command_line->HasSwitch(kSoftwareCompositingSwitch);
}

void PostUi(std::function<void()> work, Clock::duration delay) {
  UiQueue().Post(std::move(work), delay);
}

}  // namespace

// --- layout ------------------------------------------------------------------------------

bool BrowserImpl::ViewBounds(CefRect* rect, const char* asked_for) {
  if (!AskViewRect(rect))
    return false;
  EngineCheck(!Empty(*rect), asked_for);
  return true;
}

bool BrowserImpl::AskScreenInfo(CefRefPtr<CefRenderHandler> handler, CefScreenInfo* screen) {
  // The engine fills in its defaults before it asks.
  screen->device_scale_factor = 1.0f;
  const bool answered = handler->GetScreenInfo(this, *screen);
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->screen_info_answers.push_back(answered);
  view_->screen_scale_factors.push_back(answered ? screen->device_scale_factor : 1.0f);
  return answered;
}

void BrowserImpl::LayOutView(bool force) {
  CefRefPtr<CefRenderHandler> handler = Render();
  if (!handler)
    return;
  // The scale factor: the engine's defaults, of which it keeps the handler's scale factor
  // only when the handler answers true.
  CefScreenInfo screen;
  const bool answered = AskScreenInfo(handler, &screen);
  const float scale = answered ? screen.device_scale_factor : 1.0f;
  CefRect bounds;
  if (!ViewBounds(&bounds, "GetViewRect gave an empty view rectangle"))
    return;
  bool changed;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    changed = force || scale != view_->scale || bounds.width != view_->laid_out.width ||
              bounds.height != view_->laid_out.height;
    if (changed) {
      view_->laid_out = bounds;
      view_->scale = scale;
    }
  }
  // Nothing new to lay out: the renderer is not told and nothing is painted.
  if (!changed)
    return;
  ScreenInfoForRenderer();
  ViewDamage(false, nullptr);
}

void BrowserImpl::ScreenInfoForRenderer() {
  CefRefPtr<CefRenderHandler> handler = Render();
  if (!handler)
    return;
  CefScreenInfo screen;
  const bool answered = AskScreenInfo(handler, &screen);
  // Screen rectangles the handler left out are taken from the view rectangle.
  if (!answered || screen.rect.width == 0 || screen.rect.height == 0 ||
      screen.available_rect.width == 0 || screen.available_rect.height == 0) {
    CefRect bounds;
    ViewBounds(&bounds, "GetViewRect gave an empty rectangle for the screen information");
  }
}

void BrowserImpl::ViewWasResized() {
  if (!IsWindowRenderingDisabled())
    return;
  CefRefPtr<BrowserImpl> self = this;
  if (!OnUiThread()) {
    PostUi([self]() { self->ViewWasResized(); }, Clock::duration::zero());
    return;
  }
  if (closed())
    return;
  {
    // While OnPaint runs the layout waits; it is carried out once OnPaint has returned.
    std::lock_guard<std::mutex> lock(view_->mutex());
    if (view_->paint_depth > 0) {
      view_->resize_held = true;
      return;
    }
  }
  LayOutView(false);
}

void BrowserImpl::ViewDocumentRendered() {
  if (IsWindowRenderingDisabled())
    ViewDamage(false, nullptr);
}

// --- frames ------------------------------------------------------------------------------

void BrowserImpl::ViewDamage(bool popup, const CefRect* damage) {
  const Clock::duration interval =
      std::chrono::microseconds(1000000 / std::max(1, GetWindowlessFrameRate()));
  Clock::duration delay = Clock::duration::zero();
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    if (popup && !view_->popup_shown)
      return;
    WindowlessView::Schedule& schedule = view_->schedules[popup ? 1 : 0];
    const CefRect area = damage ? *damage : Whole(kWholeSide, kWholeSide);
    schedule.damage = schedule.damaged ? Union(schedule.damage, area) : area;
    schedule.damaged = true;
    if (schedule.queued)
      return;
    schedule.queued = true;
    const Clock::time_point now = Clock::Now();
    if (schedule.painted && schedule.last_frame + interval > now)
      delay = schedule.last_frame + interval - now;
  }
  CefRefPtr<BrowserImpl> self = this;
  PostUi([self, popup]() { self->ViewFrame(popup); }, delay);
}

bool BrowserImpl::ElementSize(bool popup, bool ask, int* width, int* height) {
  CefRect bounds;
  if (!popup && ask && !ViewBounds(&bounds, "GetViewRect gave an empty view rectangle"))
    return false;
  std::lock_guard<std::mutex> lock(view_->mutex());
  if (popup) {
    if (!view_->popup_shown)
      return false;
    bounds = view_->popup_rect;
  } else if (!ask) {
    bounds = view_->view_size;
  }
  *width = InPixels(bounds.width, view_->scale);
  *height = InPixels(bounds.height, view_->scale);
  return *width > 0 && *height > 0;
}

void BrowserImpl::ViewFrame(bool popup) {
  if (closed())
    return;
  CefRect damage;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    WindowlessView::Schedule& schedule = view_->schedules[popup ? 1 : 0];
    schedule.queued = false;
    if (!schedule.damaged)
      return;
    schedule.damaged = false;
    damage = schedule.damage;
  }
  int width = 0;
  int height = 0;
  if (!ElementSize(popup, true, &width, &height))
    return;
  const CefRect dirty = Intersect(damage, Whole(width, height));
  if (Empty(dirty))
    return;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    WindowlessView::Schedule& schedule = view_->schedules[popup ? 1 : 0];
    schedule.painted = true;
    schedule.last_frame = Clock::Now();
  }
  PaintElement(popup, width, height, dirty, true);
}

void BrowserImpl::PaintElement(bool popup, int width, int height, const CefRect& dirty,
                               bool new_content) {
  CefRefPtr<CefRenderHandler> handler = Render();
  if (!handler)
    return;
  const uint8_t* pixels;
  if (new_content) {
    pixels = view_->PaintFrame(popup, width, height, dirty, view_->NextSerial());
  } else {
    // The last frame again, as it is.
    std::lock_guard<std::mutex> lock(view_->mutex());
    const WindowlessView::Frame& frame = popup ? view_->popup_frame : view_->view_frame;
    if (frame.pixels.empty())
      return;
    pixels = frame.pixels.data();
  }
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->paint_depth += 1;
  }
  // The arguments are made before the clock starts: the time is the client's alone.
  const CefRefPtr<CefBrowser> browser = this;
  const CefRenderHandler::RectList dirty_rects = {dirty};
  const auto start = std::chrono::steady_clock::now();
  handler->OnPaint(browser, popup ? PET_POPUP : PET_VIEW, dirty_rects, pixels, width, height);
  const auto spent = std::chrono::steady_clock::now() - start;
  bool resume = false;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->paint_depth -= 1;
    view_->timing.paints += 1;
    view_->timing.nanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
    if (view_->paint_depth == 0 && view_->resize_held) {
      view_->resize_held = false;
      resume = true;
    }
  }
  // A WasResized made during OnPaint: the engine posts it to run afterwards.
  if (resume) {
    CefRefPtr<BrowserImpl> self = this;
    PostUi([self]() { self->ViewWasResized(); }, Clock::duration::zero());
  }
}

void BrowserImpl::ViewPlayFrames(bool popup, const std::vector<CefRect>& dirty, int count) {
  int width = 0;
  int height = 0;
  if (!ElementSize(popup, false, &width, &height))
    return;
  CefRect damage;
  for (const CefRect& r : dirty)
    damage = Union(damage, r);
  const CefRect area = dirty.empty() ? Whole(width, height) : Intersect(damage, Whole(width, height));
  if (Empty(area))
    return;
  for (int i = 0; i < count && !closed(); ++i)
    PaintElement(popup, width, height, area, true);
}

// --- the popup widget and the cursor --------------------------------------------------------

void BrowserImpl::ViewOpenPopup(const CefRect& rect) {
  CefRefPtr<CefRenderHandler> handler = Render();
  if (!handler)
    return;
  // A widget still open is cancelled first.
  ViewClosePopup();
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->popup_shown = true;
    view_->popup_rect = rect;
    view_->schedules[1] = WindowlessView::Schedule();
  }
  handler->OnPopupShow(this, true);
  handler->OnPopupSize(this, rect);
  ViewDamage(true, nullptr);
}

void BrowserImpl::ViewClosePopup() {
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    if (!view_->popup_shown)
      return;
    view_->popup_shown = false;
  }
  if (CefRefPtr<CefRenderHandler> handler = Render())
    handler->OnPopupShow(this, false);
}

void BrowserImpl::ViewCursor(int cursor_type) {
  if (CefRefPtr<CefRenderHandler> handler = Render())
    handler->OnCursorChange(this, CefCursorHandle(), static_cast<cef_cursor_type_t>(cursor_type),
                            CefCursorInfo());
}

// --- drags the page starts -----------------------------------------------------------------

void BrowserImpl::ViewStartDrag(const CefString& text, uint32 allowed_ops, int x, int y) {
  CefRefPtr<CefRenderHandler> handler = Render();
  if (!handler)
    return;
  CefRefPtr<CefDragData> data = CefDragData::Create();
  data->SetFragmentText(text);
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->source_drag = data;
    view_->source_ended_at = false;
  }
  const bool taken = handler->StartDragging(
      this, data, static_cast<cef_drag_operations_mask_t>(allowed_ops), x, y);
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->start_dragging_answers.push_back(taken);
  // Refused: the engine ends the drag itself, cancelled.
  if (!taken && view_->source_drag.get() == data.get()) {
    view_->source_drag = nullptr;
    view_->source_ends.push_back(driver::SourceDragEnd{true, 0, 0, DRAG_OPERATION_NONE});
  }
}

// --- CefBrowserHost: painting requests, input and drags -----------------------------------

void BrowserImpl::Invalidate(PaintElementType type) {
  if (!WindowlessOnly("Invalidate"))
    return;
  if (closed())
    return;
  if (!OnUiThread()) {
    CefRefPtr<BrowserImpl> self = this;
    PostUi([self, type]() { self->Invalidate(type); }, Clock::duration::zero());
    return;
  }
  const bool popup = type == PET_POPUP;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->invalidations[popup ? 1 : 0] += 1;
    if (popup && !view_->popup_shown)
      return;
  }
  // The element's size in pixels, for which the view asks GetViewRect.
  int width = 0;
  int height = 0;
  if (!ElementSize(popup, true, &width, &height))
    return;
  if (!SoftwareCompositing()) {
    // The compositor is asked for a fresh frame, which comes in a later loop iteration.
    ViewDamage(popup, nullptr);
    return;
  }
  // Composited in software: the last frame is painted again at once, all of it damaged.
  int frame_width;
  int frame_height;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    const WindowlessView::Frame& frame = popup ? view_->popup_frame : view_->view_frame;
    frame_width = frame.width;
    frame_height = frame.height;
  }
  const CefRect dirty = Intersect(Whole(width, height), Whole(frame_width, frame_height));
  if (!Empty(dirty))
    PaintElement(popup, frame_width, frame_height, dirty, false);
}

namespace {

driver::InputEvent Mouse(int kind, const CefMouseEvent& event) {
  driver::InputEvent input = {};
  input.kind = kind;
  input.x = event.x;
  input.y = event.y;
  input.modifiers = event.modifiers;
  return input;
}

driver::DragCall Drag(int kind, const CefMouseEvent& event) {
  driver::DragCall call = {};
  call.kind = kind;
  call.x = event.x;
  call.y = event.y;
  call.modifiers = event.modifiers;
  return call;
}

}  // namespace

void BrowserImpl::SendKeyEvent(const CefKeyEvent& event) {
  if (closed())
    return;
  driver::InputEvent input = {};
  input.kind = driver::kInputKey;
  input.modifiers = event.modifiers;
  input.key_type = event.type;
  input.windows_key_code = event.windows_key_code;
  input.native_key_code = event.native_key_code;
  input.is_system_key = event.is_system_key;
  input.character = event.character;
  input.unmodified_character = event.unmodified_character;
  input.focus_on_editable_field = event.focus_on_editable_field;
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->inputs.push_back(input);
}

void BrowserImpl::SendMouseClickEvent(const CefMouseEvent& event,
                                      MouseButtonType type,
                                      bool mouseUp,
                                      int clickCount) {
  if (closed())
    return;
  driver::InputEvent input = Mouse(driver::kInputClick, event);
  input.button = type;
  input.mouse_up = mouseUp;
  input.click_count = clickCount;
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->inputs.push_back(input);
}

void BrowserImpl::SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) {
  if (closed())
    return;
  driver::InputEvent input = Mouse(driver::kInputMove, event);
  input.mouse_leave = mouseLeave;
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->inputs.push_back(input);
}

void BrowserImpl::SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) {
  if (closed())
    return;
  driver::InputEvent input = Mouse(driver::kInputWheel, event);
  input.delta_x = deltaX;
  input.delta_y = deltaY;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    view_->inputs.push_back(input);
  }
  // A document scrolls: the view paints again.
  if (HasDocument() && (deltaX != 0 || deltaY != 0))
    ViewDamage(false, nullptr);
}

void BrowserImpl::AnswerDragCursor(uint32 operation) {
  // The renderer answers where the drop would go, a loop iteration later.
  CefRefPtr<BrowserImpl> self = this;
  PostUi(
      [self, operation]() {
        if (self->closed())
          return;
        if (CefRefPtr<CefRenderHandler> handler = self->Render())
          handler->UpdateDragCursor(self, static_cast<cef_drag_operations_mask_t>(operation));
      },
      Clock::duration::zero());
}

void BrowserImpl::DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                                      const CefMouseEvent& event,
                                      DragOperationsMask allowed_ops) {
  if (!WindowlessOnly("DragTargetDragEnter"))
    return;
  if (closed())
    return;
  driver::DragCall call = Drag(driver::kDragEnter, event);
  call.allowed_ops = allowed_ops;
  call.has_data = drag_data != nullptr;
  if (drag_data)
    call.text = drag_data->GetFragmentText();
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    call.engine_data = drag_data && drag_data.get() == view_->source_drag.get();
    call.ignored = !drag_data;
    view_->drags.push_back(call);
    if (!drag_data)
      return;
    // A drag still over the view leaves it first.
    view_->target_data = drag_data;
    view_->target_ops = allowed_ops;
  }
  AnswerDragCursor(AcceptedOperation(allowed_ops));
}

void BrowserImpl::DragTargetDragOver(const CefMouseEvent& event, DragOperationsMask allowed_ops) {
  if (!WindowlessOnly("DragTargetDragOver"))
    return;
  if (closed())
    return;
  driver::DragCall call = Drag(driver::kDragOver, event);
  call.allowed_ops = allowed_ops;
  uint32 accepted;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    call.ignored = !view_->target_data;
    view_->drags.push_back(call);
    if (call.ignored)
      return;
    accepted = AcceptedOperation(allowed_ops & view_->target_ops);
  }
  AnswerDragCursor(accepted);
}

void BrowserImpl::DragTargetDragLeave() {
  if (!WindowlessOnly("DragTargetDragLeave"))
    return;
  if (closed())
    return;
  driver::DragCall call = {};
  call.kind = driver::kDragLeave;
  std::lock_guard<std::mutex> lock(view_->mutex());
  call.ignored = !view_->target_data;
  view_->drags.push_back(call);
  view_->target_data = nullptr;
}

void BrowserImpl::DragTargetDrop(const CefMouseEvent& event) {
  if (!WindowlessOnly("DragTargetDrop"))
    return;
  if (closed())
    return;
  driver::DragCall call = Drag(driver::kDragDrop, event);
  CefRefPtr<CefDragData> data;
  {
    std::lock_guard<std::mutex> lock(view_->mutex());
    call.ignored = !view_->target_data;
    view_->drags.push_back(call);
    data.swap(view_->target_data);
  }
  if (!data)
    return;
  const CefString text = data->GetFragmentText();
  std::lock_guard<std::mutex> lock(view_->mutex());
  view_->drops.push_back(driver::DragDrop{event.x, event.y, text});
}

void BrowserImpl::DragSourceEndedAt(int x, int y, DragOperationsMask op) {
  if (!WindowlessOnly("DragSourceEndedAt"))
    return;
  if (closed())
    return;
  driver::DragCall call = {};
  call.kind = driver::kDragSourceEndedAt;
  call.x = x;
  call.y = y;
  call.allowed_ops = op;
  std::lock_guard<std::mutex> lock(view_->mutex());
  call.ignored = !view_->source_drag;
  view_->drags.push_back(call);
  if (call.ignored)
    return;
  view_->source_ended_at = true;
  view_->source_end = driver::SourceDragEnd{false, x, y, static_cast<uint32_t>(op)};
}

void BrowserImpl::DragSourceSystemDragEnded() {
  if (!WindowlessOnly("DragSourceSystemDragEnded"))
    return;
  if (closed())
    return;
  driver::DragCall call = {};
  call.kind = driver::kDragSourceSystemEnded;
  std::lock_guard<std::mutex> lock(view_->mutex());
  call.ignored = !view_->source_drag;
  view_->drags.push_back(call);
  if (call.ignored)
    return;
  // Without DragSourceEndedAt first the page hears that the drag was cancelled.
  view_->source_ends.push_back(view_->source_ended_at
                                   ? view_->source_end
                                   : driver::SourceDragEnd{true, 0, 0, DRAG_OPERATION_NONE});
  view_->source_drag = nullptr;
  view_->source_ended_at = false;
}

}  // namespace cefsim
