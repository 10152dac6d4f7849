// View: lifecycle, the frame loops, the damaged-area repaint and the object lists.
#include "framework/core/view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/core/anim_object.h"
#include "framework/core/frame_clock.h"
#include "framework/core/frame_history.h"
#include "framework/core/frame_observers.h"
#include "framework/core/intrusive_list.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "platform/process/process.h"
#include "platform/window/window.h"

namespace {

// Doubles compared bit for bit (a NaN equals itself here). memcmp rather than std::bit_cast:
// the web build's standard library has no <bit> cast.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

View::View() = default;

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
  ForgetChanges();
  RefuseDrawOver();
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
  order_.Clear();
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
  pixelDamage = {};
  ForgetChanges();
  drawOverRefused_ = false;
  objectDamage_.Clear();
  objectMinX_ = minX;
  objectMaxX_ = maxX;
  objectMinY_ = minY;
  objectMaxY_ = maxY;
  otherDamage_ = false;
}

void View::ForgetChanges() {
  for (ViewEntry* e : drawOverChanges_) e->drawOverChange = false;
  drawOverChanges_.clear();
}

void View::ForgetChange(ViewEntry* entry) {
  if (entry == nullptr || !entry->drawOverChange) return;
  // An object leaving mid-frame leaves its pixels behind: only a clear removes them.
  RefuseDrawOver();
  entry->drawOverChange = false;
  std::erase(drawOverChanges_, entry);
}

void View::RecordDamageReason(ViewEntry* entry, DamageReason reason) {
  if (drawOverRefused_) return;
  // Only an object drawn by this view's stack can be drawn over; anything else in the frame
  // (or too many changes to be worth it) repaints the ordinary way.
  if (reason == DamageReason::Other || entry == nullptr || entry->view != this || !entry->inDrawing) {
    RefuseDrawOver();
    return;
  }
  if (entry->drawOverChange) return;
  if (drawOverChanges_.size() >= kMaxDrawOverChanges) {
    RefuseDrawOver();
    return;
  }
  entry->drawOverChange = true;
  drawOverChanges_.push_back(entry);
}

// A frame whose every damage is an object appearing, being raised or repainted over its own
// pixels (DamageReason) may draw just the stack from its lowest changed object up, clipped to
// the region, over the picture as it is, with no clear. This is exactly what clearing the
// region and redrawing the whole stack within it gives, when
//   (a) the picture is the full redraw of the frame before (every frame keeps it so);
//   (b) the region holds every pixel a changed object draws, before and after (it is the union
//       of their damage), so outside it nothing changed: no object's pixels moved and the
//       unchanged objects kept their order among themselves;
//   (c) every object drawn writes each pixel it touches with a value that does not depend on
//       what the pixel held (PaintsOpaquely: solid and pattern pens and brushes do; blended
//       glyphs do not), so a pixel ends as the topmost drawn object that touches it made it;
//   (d) every pixel a changed object touched before it changed, it touches now (appeared: none
//       before; raised: the same pixels; covering: a superset of them).
// Take a pixel p of the region and T, the topmost object of the new stack that touches it.
// If T is at or above the lowest changed object, T meets the region and is drawn; objects
// drawn after it lie above it and do not touch p, so p ends as a full redraw makes it. If T
// is below (or there is none), no changed object touches p now, so by (d) none did before,
// and the objects that touched p before are the unchanged ones that touch it now, in the same
// order: the picture already holds T's value (or the background) there, and no drawn object
// touches p to change it.
bool View::DrawOver() {
  if (drawOverRefused_ || drawOverChanges_.empty() || pixmap == nullptr) return false;
  drawOverObjects_.clear();
  KeepBoundsWithMapping();
  // The stack from the lowest changed object up. A changed object that left the stack is not
  // what the proof above covers.
  std::size_t lowest = order_.End();
  for (const ViewEntry* e : drawOverChanges_) {
    if (!order_.Holds(e)) return false;
    lowest = std::min(lowest, e->orderSlot);
  }
  // Top down, testing each object by its kept shape; most are settled by their footprint
  // without reading the entry.
  for (std::size_t i = order_.End(); i-- > lowest;) {
    if (!platform::rects_meet(order_.TestAt(i), repaintRegion)) continue;
    ViewEntry* e = order_.At(i).entry;
    if (e == nullptr) continue;
    if (!KeptShapeMeetsRegion(i, nullptr)) continue;
    if (!e->object->PaintsOpaquely()) return false;
    drawOverObjects_.push_back(e);
  }
  for (auto e = drawOverObjects_.rbegin(); e != drawOverObjects_.rend(); ++e) DrawInRegion(*(*e)->object);
  RestoreRegionClip();
  ++drawnOverFrames_;
  return true;
}

platform::PixelRect View::PixelBox(double x0, double y0, double x1, double y1) const {
  // Pixel values lie within +-VIEW_PIXEL_LIMIT, so the margins cannot overflow.
  return {ToPixelX(x0) - 1, ToPixelY(y1) - 1, ToPixelX(x1) + 3, ToPixelY(y0) + 3};
}

std::span<const platform::PixelRect> View::ObjectDamagePieces(const platform::PixelRect& box) {
  // Only when every bit of the damaged box came from objects' reports (the fields are public
  // and anyone may have widened them) do the objects' rectangles hold all that changed.
  if (otherDamage_ || objectDamage_.Empty() || !same_bits(minX, objectMinX_) || !same_bits(maxX, objectMaxX_) ||
      !same_bits(minY, objectMinY_) || !same_bits(maxY, objectMaxY_)) {
    return {};
  }
  const std::span<const platform::PixelRect> pieces = objectDamage_.Within(box, kRegionRects);
  std::int64_t pixels = 0;
  for (const platform::PixelRect& r : pieces) pixels += std::int64_t{r.width()} * r.height();
  // Each rectangle costs every object drawn in the region a clipped set-up, so a few pixels
  // saved are not worth it: only a region at most half its box's size is cut up.
  const std::int64_t whole = std::int64_t{box.width()} * box.height();
  if (pieces.size() <= 1 || pixels * 2 > whole) return {};
  return pieces;
}

void View::DrawInRegion(AnimObject& object) {
  if (regionCount_ <= 1) {
    object.Draw();
    return;
  }
  // Clipped to the rectangles it meets, as checkDrawAll draws.
  ClipRect met[kRegionRects];
  const int count = RegionRectsMet(object, met);
  if (count == 0) return;
  if (GC* gc = currentGC()) gcSetClipRectangles(gc, 0, 0, met, count, CLIP_UNSORTED);
  object.Draw();
}

void View::RestoreRegionClip() {
  static_assert(kRegionRects <= GC_MAX_CLIP_RECTS, "the GC clips to the whole region");
  GC* gc = currentGC();
  if (regionCount_ <= 1 || gc == nullptr) return;
  ClipRect all[kRegionRects];
  for (int i = 0; i < regionCount_; ++i) {
    const platform::PixelRect& r = regionRects_[i];
    all[i] = clip_rect_covering(r);
  }
  gcSetClipRectangles(gc, 0, 0, all, regionCount_, CLIP_UNSORTED);
}

int View::RegionRectsMet(AnimObject& object, ClipRect* met) {
  PixelShape shape;
  object.Shape(&shape);
  int count = 0;
  for (int i = 0; i < regionCount_; ++i) {
    const platform::PixelRect& r = regionRects_[i];
    if (ShapeMeets(shape, r)) met[count++] = clip_rect_covering(r);
  }
  return count;
}

void View::RepaintDamage() {
  GC* gc = currentGC();
  const platform::PixelRect area{0, 0, pixelWidth, pixelHeight};
  regionCount_ = 0;
  if (fullRedraw) {
    clear();
    minX = llX;
    maxX = urX;
    minY = llY;
    maxY = urY;
    repaintRegion = area;
    ForgetAllBounds();
    checkDrawAll();
  } else if (maxX + 0.00001 > minX || !pixelDamage.empty()) {
    // The damaged box is rounded to pixels once, here; everything the frame does uses this
    // one rectangle, so what is cleared is exactly what is redrawn and shown.
    platform::PixelRect box{};
    if (maxX + 0.00001 > minX) box = PixelBox(minX, minY, maxX, maxY);
    repaintRegion = platform::intersect_rects(platform::union_rects(box, pixelDamage), area);
    if (repaintRegion.empty()) {
      // The damage lies wholly outside the drawing area: nothing on screen changed, so the
      // frame copies nothing.
      return;
    }
    // The region is the box, or the few rectangles the damaged objects drew in when they hold
    // far fewer pixels; either way what is cleared is what is redrawn and shown.
    const std::span<const platform::PixelRect> pieces = ObjectDamagePieces(repaintRegion);
    ClipRect rects[kRegionRects];
    int count = 0;
    if (pieces.empty()) {
      rects[count++] = clip_rect_covering(repaintRegion);
    } else {
      repaintRegion = {};
      for (const platform::PixelRect& r : pieces) {
        regionRects_[regionCount_++] = r;
        repaintRegion = platform::union_rects(repaintRegion, r);
        rects[count++] = clip_rect_covering(r);
      }
    }
    if (gc != nullptr) gcSetClipRectangles(gc, 0, 0, rects, count, CLIP_UNSORTED);
    if (gc == nullptr || !DrawOver()) {
      if (pixmap != nullptr && gc != nullptr) {
        int previous = set_color(background);
        gcSetFillStyle(gc, BS_SOLID);
        for (int i = 0; i < count; ++i) fillRectangle(pixmap, gc, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        set_color(previous);
      }
      checkDrawAll();
    }
  } else {
    repaintRegion = {};
    ClipRect rect{0, 0, 100, 100};
    if (gc != nullptr) gcSetClipRectangles(gc, 0, 0, &rect, 1, CLIP_UNSORTED);
  }
  animNextFrame();
}

void View::RunDueCallbacks(int t) {
  // Every frame loop ends each frame here, whether it drew the frame or only simulated it.
  note_frame_run(t);
  // The due callbacks are taken off the list before any runs: one added while they run waits
  // for the next frame, so a callback that schedules itself again cannot hold the frame.
  TimerCallback* due = nullptr;
  TimerCallback** tail = &due;
  while (callbacks != nullptr && callbacks->frame <= t) {
    *tail = callbacks;
    callbacks = callbacks->next;
    tail = &(*tail)->next;
    *tail = nullptr;
  }
  while (due != nullptr) {
    TimerCallback* callback = due;
    due = due->next;
    inCallback = 1;
    callback->function(this, t, callback->data);
    inCallback = 0;
    delete callback;
  }
}

int View::Animate(int start, int frames) {
  if (RefuseInCallback("View::Animate")) return start;
  if (debug) console_print("DEBUG: View::Animate start=%d for %d frames\n", start, frames);
  if (!shown) return Simulate(start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    const std::uint64_t began = platform::monotonic_ms();
    pump_messages();
    AnimateFrame(t);
    sleep_frame_delay(began);
    RunDueCallbacks(t);
  }
  return start + frames;
}

int View::Simulate(int start, int frames) {
  if (RefuseInCallback("View::Simulate")) return start;
  if (debug) console_print("DEBUG: View::Simulate start=%d for %d frames\n", start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    OriginateDue(t);
    UpdateAll(t);
    RunDueCallbacks(t);
  }
  // Frames without drawing wait for nothing, not even for input until the next refresh.
  pump_pending_messages();
  return start + frames;
}

int View::AnimateOne(int start) {
  if (RefuseInCallback("View::AnimateOne")) return start;
  if (debug) console_print("DEBUG: View::animate1 start=%d\n", start);
  if (!shown) return Simulate(start, 1);
  AnimateFrame(start);
  RunDueCallbacks(start);
  return start + 1;
}

int View::FastAnimate(int start, int frames) {
  if (RefuseInCallback("View::FastAnimate")) return start;
  if (debug) console_print("DEBUG: View::FastAnimate start=%d for %d frames\n", start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    const std::uint64_t began = platform::monotonic_ms();
    pump_messages();
    // Objects due appear in the picture, but are neither originated nor updated: this loop
    // only draws.
    TakeDuePending(t, [](ViewEntry*) {});
    // Pictures drawn here are not tracked as damage, so they are drawn and copied whole rather
    // than within whatever clip the last animated frame left behind.
    if (GC* gc = currentGC()) gcSetClipMask(gc, 0);
    fastDraw();
    presentingFrame = t;
    animNextFrame();
    presentingFrame = NOT_A_FRAME;
    sleep_frame_delay(began);
    RunDueCallbacks(t);
  }
  return start + frames;
}

int View::PumpEvents() {
  pump_messages();
  return 0;
}

void View::AddTimerCallback(int frame, TimerFunction function, void* data) {
  if (function == nullptr) return;
  TimerCallback* callback = new TimerCallback;
  callback->frame = frame;
  callback->function = function;
  callback->data = data;
  TimerCallback** link = &callbacks;
  while (*link != nullptr && (*link)->frame < frame) link = &(*link)->next;
  callback->next = *link;
  *link = callback;
}

// The one frame step of the animated loops (Animate, AnimateOne): what is due appears, every
// object in the update list is updated, and the damage is repainted and shown as frame t.
void View::AnimateFrame(int t) {
  ResetDamage();
  OriginateDue(t);
  UpdateAll(t);
  presentingFrame = t;
  RepaintDamage();
  presentingFrame = NOT_A_FRAME;
}

template <typename Then>
void View::TakeDuePending(int t, Then then) {
  for (ViewEntry* e = pendingFirst; e != nullptr;) {
    ViewEntry* next = e->next;
    if (e->object->OriginFrame() <= t) {
      UnlinkEntry(e);
      PushDrawingFront(e);
      then(e);
    }
    e = next;
  }
}

void View::OriginateDue(int t) {
  TakeDuePending(t, [this](ViewEntry* e) {
    e->object->SetOriginated(1);
    e->object->Damage(DamageReason::Appeared);
    PushUpdate(e);
  });
}

void View::UpdateAll(int t) {
  if (debug) console_print("DEBUG: View::UpdateAll %d\n", t);
  fullRedraw = 0;
  // Objects that join during the walk are first updated in the next frame; the next entry is
  // taken first because an object may leave the list during its own update.
  ViewEntry* stop = updateFirst;
  for (ViewEntry* e = updateLast; e != nullptr;) {
    ViewEntry* next = e->updatePrev;
    bool last = e == stop;
    current = e->object;
    e->object->Update(t);
    if (last) break;
    e = next;
  }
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
  repaintRegion = {0, 0, pixelWidth, pixelHeight};
  // A full redraw is also how a change made without damage is shown; afterwards no object's
  // kept bounds predate it.
  ForgetAllBounds();
  regionCount_ = 0;
  checkDrawAll();
  animNextFrame();
}

View::PixelMapping View::CurrentMapping() const {
  return {pixelWidth, pixelHeight, llX, llY, worldWidth, worldHeight};
}

bool View::MappingIsKept() const {
  // Compared bit for bit: the fields are public and any path may set them, and a NaN that
  // never equals itself only costs a recomputation.
  const PixelMapping now = CurrentMapping();
  return now.pixelWidth == boundsMapping_.pixelWidth && now.pixelHeight == boundsMapping_.pixelHeight &&
         same_bits(now.llX, boundsMapping_.llX) && same_bits(now.llY, boundsMapping_.llY) &&
         same_bits(now.worldWidth, boundsMapping_.worldWidth) && same_bits(now.worldHeight, boundsMapping_.worldHeight);
}

void View::KeepBoundsWithMapping() {
  if (MappingIsKept()) return;
  boundsMapping_ = CurrentMapping();
  ForgetAllBounds();
}

void View::checkDrawAll() {
  if (debug) console_print("DEBUG: View::checkDrawAll\n");
  if (pixmap == nullptr) return;
  KeepBoundsWithMapping();
  // Bottom to top, every object that may touch a pixel of the region; each draws clipped to
  // it, so an object reaching beyond the region leaves the pixels outside alone. An object
  // cannot meet the region where its footprint does not, so the kept footprint settles most
  // objects with four comparisons, and only those near the region take the exact test, on the
  // kept shape, without reading the object. In a region of several rectangles, an object
  // draws clipped to just the ones it meets: it pays no set-up for the parts of the region it
  // has no pixel in, and what it would draw there is nothing, so the picture is the same.
  const platform::PixelRect region = repaintRegion;
  GC* gc = regionCount_ > 1 ? currentGC() : nullptr;
  for (std::size_t i = order_.First(); i < order_.End(); ++i) {
    // Most slots end here, on a current footprint that misses the region (or a gap).
    if (!platform::rects_meet(order_.TestAt(i), region)) continue;
    const DrawingOrder::Slot& slot = order_.At(i);
    if (slot.entry == nullptr) continue;
    if (regionCount_ <= 1) {
      if (KeptShapeMeets(i, region)) slot.entry->object->Draw();
      continue;
    }
    ClipRect met[kRegionRects];
    const int count = KeptShapeMeetsRegion(i, met);
    if (count == 0) continue;
    if (gc != nullptr) gcSetClipRectangles(gc, 0, 0, met, count, CLIP_UNSORTED);
    slot.entry->object->Draw();
  }
  RestoreRegionClip();  // the whole region again, for the copy to the window
}

int View::KeptShapeMeetsRegion(std::size_t i, ClipRect* met) {
  if (regionCount_ <= 1) return KeptShapeMeets(i, repaintRegion) ? 1 : 0;
  int count = 0;
  for (int k = 0; k < regionCount_; ++k) {
    const platform::PixelRect& r = regionRects_[k];
    if (!KeptShapeMeets(i, r)) continue;
    if (met == nullptr) return 1;
    met[count++] = clip_rect_covering(r);
  }
  return count;
}

bool View::KeptShapeMeets(std::size_t i, const platform::PixelRect& region) {
  DrawingOrder::Slot& slot = order_.At(i);
  if (slot.generation != boundsGeneration_) {
    slot.entry->object->Shape(&order_.ShapeAt(i));
    order_.Keep(i, boundsGeneration_);
  }
  // The kept shape answers as the object's Meets would: both are ShapeMeets on the shape.
  return ShapeMeets(order_.ShapeAt(i), region);
}

bool View::KeptBoundsAreCurrent() const {
  // Under a changed mapping the next choice computes every footprint afresh.
  const bool kept = MappingIsKept();
  const ViewEntry* e = drawingLast;
  std::size_t count = 0;
  for (std::size_t i = order_.First(); i < order_.End(); ++i) {
    const DrawingOrder::Slot& slot = order_.At(i);
    if (slot.entry == nullptr) continue;
    if (slot.entry != e) return false;
    e = e->prev;
    ++count;
    // What the walk tests first must be the kept footprint while it is current, and must
    // meet everything while it is not.
    const platform::PixelRect& test = order_.TestAt(i);
    const platform::PixelRect& expected =
        slot.generation == boundsGeneration_ ? order_.ShapeAt(i).footprint : DrawingOrder::kUnknown;
    if (test != expected) return false;
    if (!kept || slot.generation != boundsGeneration_) continue;
    PixelShape now;
    slot.entry->object->Shape(&now);
    if (!SameShape(now, order_.ShapeAt(i))) return false;
  }
  return e == nullptr && count == order_.Count();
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
  RefuseDrawOver();  // a new surface holds none of the picture
  pixmap = createPixmap(area, width, height);
  if (pixmap != nullptr && gc != nullptr) {
    int previous = set_color(0);
    gcSetFillStyle(gc, BS_SOLID);
    fillRectangle(pixmap, gc, 0, 0, width, height);
    set_color(previous);
  }
}

void View::animNextFrame() {
  if (debug) console_print("DEBUG: View::animNextFrame\n");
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
  GC* gc = currentGC();
  copyArea(pixmap, drawingArea, gc, 0, 0, pixelWidth, pixelHeight, 0, 0);
  const platform::Surface* pixels = pixmap->surface();
  if (pixels == nullptr) return;
  // What reached the window: the picture within each of the GC's clip rectangles, told to the
  // observers one by one, so that a frame whose rectangles lie apart costs them only the pixels
  // it copied.
  const platform::PixelRect area = intersect_rects(pixels->bounds(), {0, 0, pixelWidth, pixelHeight});
  platform::PixelRect copied[GC_MAX_CLIP_RECTS];
  int count = 0;
  if (gc == nullptr || gc->clipCount == 0) {
    if (!area.empty()) copied[count++] = area;
  } else {
    for (int i = 0; i < gc->clipCount && i < GC_MAX_CLIP_RECTS; ++i) {
      const platform::PixelRect r = pixels_of_clip_rect(gc->clipRects[i], gc->clipOriginX, gc->clipOriginY);
      const platform::PixelRect shown = intersect_rects(r, area);
      if (!shown.empty()) copied[count++] = shown;
    }
  }
  if (count > 0) NotifyFramePresented(*this, std::span<const platform::PixelRect>(copied, static_cast<std::size_t>(count)), *pixels);
}

// ---- Services --------------------------------------------------------------------------------

void View::GrowDamage(double x0, double y0, double x1, double y1) {
  if (x0 < minX) minX = x0;
  if (y0 < minY) minY = y0;
  if (x1 > maxX) maxX = x1;
  if (y1 > maxY) maxY = y1;
}

void View::ExtendDamage(double x0, double y0, double x1, double y1) {
  RefuseDrawOver();
  otherDamage_ = true;
  GrowDamage(x0, y0, x1, y1);
}

void View::ExtendPixelDamage(const platform::PixelRect& pixels) {
  RefuseDrawOver();
  otherDamage_ = true;
  pixelDamage = platform::union_rects(pixelDamage, pixels);
}

void View::DamageFrom(ViewEntry* entry, DamageReason reason, double x0, double y0, double x1, double y1,
                      std::span<const platform::PixelRect> cover) {
  RecordDamageReason(entry, reason);
  GrowDamage(x0, y0, x1, y1);
  if (x0 < objectMinX_) objectMinX_ = x0;
  if (y0 < objectMinY_) objectMinY_ = y0;
  if (x1 > objectMaxX_) objectMaxX_ = x1;
  if (y1 > objectMaxY_) objectMaxY_ = y1;
  for (const platform::PixelRect& r : cover) {
    pixelDamage = platform::union_rects(pixelDamage, r);
    objectDamage_.Add(r);
  }
}

void View::SetFullRedraw(int flag) { fullRedraw = flag; }

void View::SetBackground(const char* colorName) {
  int index = load_color(colorName);
  if (index == background) return;
  background = index;
  RefuseDrawOver();
  if (open) RedrawAll();
}

// ---- Lists -----------------------------------------------------------------------------------

// The pending and the drawing list share an entry's next/prev, the update list has its own pair.
using ListChain = IntrusiveList<ViewEntry>;
using UpdateChain = IntrusiveList<ViewEntry, &ViewEntry::updateNext, &ViewEntry::updatePrev>;

void View::AppendPending(ViewEntry* e) {
  e->view = this;
  e->inDrawing = false;
  ListChain::push_back(pendingFirst, pendingLast, e);
}

void View::UnlinkEntry(ViewEntry* e) {
  if (e->inDrawing) {
    ListChain::unlink(drawingFirst, drawingLast, e);
    order_.Remove(e);
  } else {
    ListChain::unlink(pendingFirst, pendingLast, e);
  }
}

void View::PushDrawingFront(ViewEntry* e) {
  e->inDrawing = true;
  ListChain::push_front(drawingFirst, drawingLast, e);
  order_.PushTop(e);
}

void View::PushDrawingBack(ViewEntry* e) {
  e->inDrawing = true;
  ListChain::push_back(drawingFirst, drawingLast, e);
  order_.PushBottom(e);
}

void View::PushUpdate(ViewEntry* e) {
  if (e->inUpdate) return;
  e->inUpdate = true;
  UpdateChain::push_front(updateFirst, updateLast, e);
}

void View::RemoveUpdate(ViewEntry* e) {
  if (!e->inUpdate) return;
  UpdateChain::unlink(updateFirst, updateLast, e);
  e->inUpdate = false;
}

bool View::RaiseEntry(ViewEntry* e) {
  if (!e->inDrawing || e == drawingFirst) return false;
  UnlinkEntry(e);
  PushDrawingFront(e);
  return true;
}

bool View::LowerEntry(ViewEntry* e) {
  if (!e->inDrawing || e == drawingLast) return false;
  UnlinkEntry(e);
  PushDrawingBack(e);
  return true;
}
