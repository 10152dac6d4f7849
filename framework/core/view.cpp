// View: lifecycle, the damaged-area repaint as its planner chose it, the copy to the window and
// the services for objects. The frame loops are in view_frames.cpp, the lists in view_lists.cpp.
#include "framework/core/view.h"

#include "framework/core/anim_object.h"
#include "framework/core/frame_history.h"
#include "framework/core/frame_observers.h"
#include "framework/core/repaint_planner.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "platform/window/window.h"

View::View() : planner_(std::make_unique<RepaintPlanner>(*this)) {}

View::~View() {
  // Every object registered with the view belongs to it, opened or not: an object left
  // behind would keep an entry pointing into a view that no longer exists.
  DestroyObjects();
  FreeCallbacks();
  if (pixmap != nullptr) {
    destroyPixmap(pixmap);
    pixmap = nullptr;
  }
  delete history_;
  history_ = nullptr;
  delete window;
  window = nullptr;
  windowArea = nullptr;
  drawingArea = nullptr;
}

void View::DestroyObjects() {
  // Each list from its last entry to its first; an object's destruction unlinks its entry.
  while (drawingLast != nullptr) delete drawingLast->object;
  while (pendingLast != nullptr) delete pendingLast->object;
}

void View::FreeCallbacks() {
  while (callbacks != nullptr) {
    TimerCallback* next = callbacks->next;
    delete callbacks;
    callbacks = next;
  }
}

void View::ReleaseEntries() {
  // The objects stay alive but no longer belong to the view; none keeps a pointer to a
  // released entry.
  planner_->Clear();
  for (ViewEntry* list : {drawingFirst, pendingFirst}) {
    while (list != nullptr) {
      ViewEntry* next = list->next;
      if (list->object != nullptr) list->object->ForgetEntry();
      delete list;
      list = next;
    }
  }
  FreeCallbacks();
  drawingFirst = drawingLast = nullptr;
  pendingFirst = pendingLast = nullptr;
  updateFirst = updateLast = nullptr;
  current = nullptr;
}

int View::Open(const char* title, int mode, int width, int height) {
  init_run_control();
  // Once the window exists its drawing area decides the pixel size; a new request would only
  // put the mapping out of step with the offscreen surface.
  if (!open) {
    pixelWidth = width;
    pixelHeight = height;
    if (window == nullptr) createViewWindow(this, title != nullptr ? title : "");
  }
  coordMode = mode;
  background = 0;
  ReleaseEntries();
  if (!open) {
    if (history_ == nullptr) history_ = new FrameHistory(this);
    prepareAnim(windowArea);
    time = 0;
  }
  scaleX = pixelWidth != 0 && worldWidth != 0 ? pixelWidth / worldWidth : 0.0;
  scaleY = pixelHeight != 0 && worldHeight != 0 ? pixelHeight / worldHeight : 0.0;
  ComputeSlack();
  animNextFrame();
  open = 1;
  return 1;
}

void View::Reset() {
  if (!open) return;
  background = 0;
  shown = 1;
  debug = 0;
  inCallback = 0;
  llX = llY = 0.0;
  urX = urY = 1.0;
  worldWidth = worldHeight = 1.0;
  scaleX = pixelWidth;
  scaleY = pixelHeight;
  ComputeSlack();
  ReleaseEntries();
  if (history_ != nullptr) history_->Clear();
  clear();
  RedrawAll();
  time = 0;
}

void View::Show() {
  if (shown) return;
  if (open && window != nullptr && window->window() != nullptr) {
    platform::show_window(window->window(), platform::ShowCommand::Restore);
  }
  shown = 1;
}

void View::Hide() {
  if (!shown) return;
  if (open && window != nullptr && window->window() != nullptr) {
    platform::show_window(window->window(), platform::ShowCommand::Hide);
  }
  shown = 0;
}

bool View::RefuseInCallback(const char* operation) {
  if (!inCallback) return false;
  console_error(operation, "Not allowed to be called from inside a timer callback function");
  return true;
}

void View::ResetDamage() {
  minX = urX;
  maxX = llX;
  minY = urY;
  maxY = llY;
  planner_->StartFrame(minX, minY, maxX, maxY);
}

void View::ForgetChange(ViewEntry* entry) { planner_->ForgetChange(entry); }

void View::ForgetBounds(const ViewEntry* entry) { planner_->ForgetBounds(entry); }

platform::PixelRect View::PixelBox(double x0, double y0, double x1, double y1) const {
  // Pixel values lie within +-VIEW_PIXEL_LIMIT, so the margins cannot overflow.
  return {ToPixelX(x0) - 1, ToPixelY(y1) - 1, ToPixelX(x1) + 3, ToPixelY(y0) + 3};
}

void View::ClipToRegion() {
  static_assert(RepaintPlanner::kRegionRects <= GC_MAX_CLIP_RECTS, "the GC clips to the whole region");
  GC* gc = currentGC();
  if (gc == nullptr) return;
  ClipRect rects[RepaintPlanner::kRegionRects];
  int count = 0;
  for (const platform::PixelRect& r : planner_->Region()) rects[count++] = clip_rect_covering(r);
  gcSetClipRectangles(gc, 0, 0, rects, count, CLIP_UNSORTED);
}

void View::DrawPlanned() {
  const std::span<const platform::PixelRect> region = planner_->Region();
  if (region.size() <= 1) {
    for (const RepaintPlanner::Draw& d : planner_->Draws()) d.object->Draw();
    return;
  }
  // Each object clipped to the rectangles it meets, as it was chosen.
  GC* gc = currentGC();
  for (const RepaintPlanner::Draw& d : planner_->Draws()) {
    if (gc != nullptr) {
      ClipRect met[RepaintPlanner::kRegionRects];
      int count = 0;
      for (std::size_t k = 0; k < region.size(); ++k) {
        if (d.rects & (1u << k)) met[count++] = clip_rect_covering(region[k]);
      }
      gcSetClipRectangles(gc, 0, 0, met, count, CLIP_UNSORTED);
    }
    d.object->Draw();
  }
  ClipToRegion();  // the whole region again, for the copy to the window
}

void View::RepaintDamage() {
  GC* gc = currentGC();
  if (fullRedraw) {
    RedrawAll();  // the damaged box becomes the whole world window
    return;
  }
  switch (planner_->PlanDamage()) {
    case RepaintPlanner::Frame::Outside:
      // Nothing on screen changed, so the frame copies nothing.
      return;
    case RepaintPlanner::Frame::Unchanged: {
      // The copy still goes through the corner this clip leaves; the window gains nothing new.
      ClipRect rect{0, 0, 100, 100};
      if (gc != nullptr) gcSetClipRectangles(gc, 0, 0, &rect, 1, CLIP_UNSORTED);
      break;
    }
    case RepaintPlanner::Frame::Repaint:
      nextCopy_ = NewPixels::Region;
      // What is cleared is what is redrawn and shown: the planner's region.
      ClipToRegion();
      if (gc != nullptr && planner_->DrawOver()) {
        DrawPlanned();
      } else {
        if (pixmap != nullptr && gc != nullptr) {
          int previous = set_color(background);
          gcSetFillStyle(gc, BS_SOLID);
          for (const platform::PixelRect& r : planner_->Region()) {
            const ClipRect c = clip_rect_covering(r);
            fillRectangle(pixmap, gc, c.x, c.y, c.width, c.height);
          }
          set_color(previous);
        }
        checkDrawAll();
      }
      break;
  }
  animNextFrame();
}

// ---- Drawing -----------------------------------------------------------------------------------

void View::clear() {
  if (debug) console_print("DEBUG: View::clear()\n");
  GC* gc = currentGC();
  if (pixmap == nullptr || gc == nullptr) return;
  int previous = set_color(background);
  gcSetFillStyle(gc, BS_SOLID);
  gcSetClipMask(gc, 0);
  fillRectangle(pixmap, gc, 0, 0, pixelWidth, pixelHeight);
  set_color(previous);
}

void View::RedrawAll() {
  clear();
  minX = llX;
  maxX = urX;
  minY = llY;
  maxY = urY;
  planner_->PlanWhole();
  checkDrawAll();
  nextCopy_ = NewPixels::Whole;
  animNextFrame();
}

void View::checkDrawAll() {
  if (debug) console_print("DEBUG: View::checkDrawAll\n");
  if (pixmap == nullptr) return;
  planner_->ChooseInRegion();
  DrawPlanned();
}

void View::fastDraw() {
  if (debug) console_print("DEBUG: View::fastDraw\n");
  if (pixmap == nullptr) return;
  for (ViewEntry* e = drawingFirst; e != nullptr && !e->object->IsOriginated(); e = e->next) {
    e->object->Draw();
    e->object->SetOriginated(1);
  }
}

void View::prepareAnim(WindowDrawable* area) {
  if (debug) console_print("DEBUG: View::prepareAnim\n");
  drawingArea = area;
  if (pixmap != nullptr) {
    destroyPixmap(pixmap);
    pixmap = nullptr;
  }
  int width = pixelWidth;
  int height = pixelHeight;
  if (area != nullptr && area->window() != nullptr) {
    platform::PixelRect client = platform::client_rect(area->window());
    width = client.width();
    height = client.height();
    if (width != 0 && height != 0) {
      pixelWidth = width;
      pixelHeight = height;
    }
  }
  if (open && coordMode == COORDS_KEEP_SCALE && scaleX > 0 && scaleY > 0) {
    urX = llX + pixelWidth / scaleX;
    urY = llY + pixelHeight / scaleY;
    worldWidth = urX - llX;
    worldHeight = urY - llY;
  }
  GC* gc = currentGC();
  if (gc != nullptr) gcSetClipMask(gc, 0);
  planner_->RefuseDrawOver();  // a new surface holds none of the picture
  pixmap = createPixmap(area, width, height);
  nextCopy_ = NewPixels::Whole;
  if (pixmap != nullptr && gc != nullptr) {
    int previous = set_color(0);
    gcSetFillStyle(gc, BS_SOLID);
    fillRectangle(pixmap, gc, 0, 0, width, height);
    set_color(previous);
  }
}

void View::animNextFrame() {
  if (debug) console_print("DEBUG: View::animNextFrame\n");
  const NewPixels fresh = nextCopy_;
  nextCopy_ = NewPixels::None;
  if (!shown || pixmap == nullptr || drawingArea == nullptr || drawingArea->window() == nullptr) {
    return;
  }
  if (history_ != nullptr && history_->Reviewing()) {
    // The window shows a past frame. A redraw (an exposed window) shows that frame again; a
    // new frame first brings every view back to its live picture.
    if (presentingFrame == NOT_A_FRAME) {
      history_->ShowAgain();
      return;
    }
    HistoriesToLive();
  }
  copyArea(pixmap, drawingArea, currentGC(), 0, 0, pixelWidth, pixelHeight, 0, 0);
  const platform::Surface* pixels = pixmap->surface();
  if (pixels == nullptr) return;
  // What the window shows anew, as what drew it knows, rectangle by rectangle, so that a frame
  // whose rectangles lie apart costs the history and the observers only those pixels. A frame
  // that changed nothing still copies the corner its clip leaves, but reports nothing.
  const platform::PixelRect area = intersect_rects(pixels->bounds(), {0, 0, pixelWidth, pixelHeight});
  platform::PixelRect copied[RepaintPlanner::kRegionRects];
  std::size_t count = 0;
  if (fresh == NewPixels::Whole && !area.empty()) copied[count++] = area;
  if (fresh == NewPixels::Region) {
    for (const platform::PixelRect& r : planner_->Region()) {
      const platform::PixelRect shownPart = intersect_rects(r, area);
      if (!shownPart.empty()) copied[count++] = shownPart;
    }
  }
  const std::span<const platform::PixelRect> changed(copied, count);
  if (history_ != nullptr) history_->Record(changed, *pixels, presentingFrame != NOT_A_FRAME);
  NotifyFramePresented(*this, changed, *pixels);
}

// ---- Services --------------------------------------------------------------------------------

void View::GrowDamage(double x0, double y0, double x1, double y1) {
  if (x0 < minX) minX = x0;
  if (y0 < minY) minY = y0;
  if (x1 > maxX) maxX = x1;
  if (y1 > maxY) maxY = y1;
}

void View::ExtendDamage(double x0, double y0, double x1, double y1) {
  planner_->OtherDamage({});
  GrowDamage(x0, y0, x1, y1);
}

void View::ExtendPixelDamage(const platform::PixelRect& pixels) { planner_->OtherDamage(pixels); }

void View::DamageFrom(ViewEntry* entry, DamageReason reason, double x0, double y0, double x1, double y1,
                      std::span<const platform::PixelRect> cover) {
  planner_->ObjectDamage(entry, reason, x0, y0, x1, y1, cover);
  GrowDamage(x0, y0, x1, y1);
}

void View::SetFullRedraw(int flag) { fullRedraw = flag; }

void View::SetBackground(const char* colorName) {
  int index = load_color(colorName);
  if (index == background) return;
  background = index;
  planner_->RefuseDrawOver();
  if (open) RedrawAll();
}
