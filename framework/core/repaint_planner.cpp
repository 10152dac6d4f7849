// Planning a frame's repaint: the region from the damage, the draw-over proof's conditions, and
// the choice of objects by the shapes kept in drawing order.
#include "framework/core/repaint_planner.h"

#include <algorithm>
#include <cstring>

#include "framework/core/anim_object.h"
#include "framework/core/view.h"

namespace {

// Doubles compared bit for bit (a NaN equals itself here). memcmp rather than std::bit_cast:
// the web build's standard library has no <bit> cast.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr std::uint16_t kAllRects = (1u << RepaintPlanner::kRegionRects) - 1;

}  // namespace

void RepaintPlanner::Clear() {
  ForgetChanges();
  RefuseDrawOver();
  order_.Clear();
  draws_.clear();
}

void RepaintPlanner::StartFrame(double minX, double minY, double maxX, double maxY) {
  pixelDamage_ = {};
  ForgetChanges();
  drawOverRefused_ = false;
  objectDamage_.Clear();
  objectMinX_ = minX;
  objectMaxX_ = maxX;
  objectMinY_ = minY;
  objectMaxY_ = maxY;
  otherDamage_ = false;
}

void RepaintPlanner::ForgetChanges() {
  for (ViewEntry* e : drawOverChanges_) e->drawOverChange = false;
  drawOverChanges_.clear();
}

void RepaintPlanner::ForgetChange(ViewEntry* entry) {
  if (entry == nullptr || !entry->drawOverChange) return;
  // An object leaving mid-frame leaves its pixels behind: only a clear removes them.
  RefuseDrawOver();
  entry->drawOverChange = false;
  std::erase(drawOverChanges_, entry);
}

void RepaintPlanner::NoteReason(ViewEntry* entry, DamageReason reason) {
  if (drawOverRefused_) return;
  // Only an object drawn by this view's stack can be drawn over; anything else in the frame
  // (or too many changes to be worth it) repaints the ordinary way.
  if (reason == DamageReason::Other || entry == nullptr || entry->view != &view_ || !entry->inDrawing) {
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

void RepaintPlanner::ObjectDamage(ViewEntry* entry, DamageReason reason, double x0, double y0, double x1, double y1,
                                  std::span<const platform::PixelRect> cover) {
  NoteReason(entry, reason);
  if (x0 < objectMinX_) objectMinX_ = x0;
  if (y0 < objectMinY_) objectMinY_ = y0;
  if (x1 > objectMaxX_) objectMaxX_ = x1;
  if (y1 > objectMaxY_) objectMaxY_ = y1;
  for (const platform::PixelRect& r : cover) {
    pixelDamage_ = platform::union_rects(pixelDamage_, r);
    objectDamage_.Add(r);
  }
}

void RepaintPlanner::OtherDamage(const platform::PixelRect& pixels) {
  RefuseDrawOver();
  otherDamage_ = true;
  pixelDamage_ = platform::union_rects(pixelDamage_, pixels);
}

void RepaintPlanner::SetRegion(const platform::PixelRect& box) {
  regionBox_ = box;
  regionRects_[0] = box;
  regionCount_ = box.empty() ? 0 : 1;
}

void RepaintPlanner::PlanWhole() {
  SetRegion({0, 0, view_.pixelWidth, view_.pixelHeight});
  // A full redraw is also how a change made without damage is shown; afterwards no object's
  // kept bounds predate it.
  ForgetAllBounds();
}

RepaintPlanner::Frame RepaintPlanner::PlanDamage() {
  SetRegion({});
  const View& v = view_;
  const bool boxDamaged = v.maxX + 0.00001 > v.minX;
  if (!boxDamaged && pixelDamage_.empty()) return Frame::Unchanged;
  // The damaged box is rounded to pixels once, here; everything the frame does uses this one
  // region, so what is cleared is exactly what is redrawn and shown.
  platform::PixelRect box{};
  if (boxDamaged) box = v.PixelBox(v.minX, v.minY, v.maxX, v.maxY);
  const platform::PixelRect area{0, 0, v.pixelWidth, v.pixelHeight};
  const platform::PixelRect whole = platform::intersect_rects(platform::union_rects(box, pixelDamage_), area);
  if (whole.empty()) return Frame::Outside;
  // The region is the box, or the few rectangles the damaged objects drew in when they hold
  // far fewer pixels.
  const std::span<const platform::PixelRect> pieces = ObjectDamagePieces(whole);
  if (pieces.empty()) {
    SetRegion(whole);
    return Frame::Repaint;
  }
  regionBox_ = {};
  for (const platform::PixelRect& r : pieces) {
    regionRects_[regionCount_++] = r;
    regionBox_ = platform::union_rects(regionBox_, r);
  }
  return Frame::Repaint;
}

std::span<const platform::PixelRect> RepaintPlanner::ObjectDamagePieces(const platform::PixelRect& box) {
  // Only when every bit of the damaged box came from objects' reports (the fields are public
  // and anyone may have widened them) do the objects' rectangles hold all that changed.
  const View& v = view_;
  if (otherDamage_ || objectDamage_.Empty() || !same_bits(v.minX, objectMinX_) || !same_bits(v.maxX, objectMaxX_) ||
      !same_bits(v.minY, objectMinY_) || !same_bits(v.maxY, objectMaxY_)) {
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

// A frame whose every damage is an object appearing, being raised or repainted over its own
// pixels (DamageReason) may draw just the stack from its lowest changed object up, clipped to
// the region, over the picture as it is, with no clear. This is exactly what clearing the
// region and redrawing the whole stack within it gives, when
//   (a) the picture is the full redraw of the frame before (every frame keeps it so);
//   (b) the region holds every pixel a changed object draws, before and after (it is the union
//       of their damage), so outside it nothing changed: no object's pixels moved and the
//       unchanged objects kept their order among themselves;
//   (c) every object drawn writes each pixel it touches with a value that does not depend on
//       what the pixel held (paintsOpaquely in its traits: solid and pattern pens and brushes
//       do; blended glyphs do not), so a pixel ends as the topmost drawn object touching it made it;
//   (d) every pixel a changed object touched before it changed, it touches now (appeared: none
//       before; raised: the same pixels; covering: a superset of them).
// Take a pixel p of the region and T, the topmost object of the new stack that touches it.
// If T is at or above the lowest changed object, T meets the region and is drawn; objects
// drawn after it lie above it and do not touch p, so p ends as a full redraw makes it. If T
// is below (or there is none), no changed object touches p now, so by (d) none did before,
// and the objects that touched p before are the unchanged ones that touch it now, in the same
// order: the picture already holds T's value (or the background) there, and no drawn object
// touches p to change it.
bool RepaintPlanner::DrawOver() {
  draws_.clear();
  if (drawOverRefused_ || drawOverChanges_.empty() || view_.GetPixmap() == nullptr) return false;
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
    if (!platform::rects_meet(order_.TestAt(i), regionBox_)) continue;
    ViewEntry* e = order_.At(i).entry;
    if (e == nullptr) continue;
    const std::uint16_t met = KeptShapeMeetsRegion(i);
    if (met == 0) continue;
    if (!order_.TraitsAt(i).paintsOpaquely) {
      draws_.clear();
      return false;
    }
    draws_.push_back({e->object, met});
  }
  std::reverse(draws_.begin(), draws_.end());
  ++drawnOverFrames_;
  return true;
}

void RepaintPlanner::ChooseInRegion() {
  draws_.clear();
  if (view_.GetPixmap() == nullptr) return;
  KeepBoundsWithMapping();
  // Bottom to top, every object that may touch a pixel of the region; each is drawn clipped to
  // it, so an object reaching beyond the region leaves the pixels outside alone. An object
  // cannot meet the region where its footprint does not, so the kept footprint settles most
  // objects with four comparisons, and only those near the region take the exact test, on the
  // kept shape, without reading the object. In a region of several rectangles, an object is
  // drawn clipped to just the ones it meets: it pays no set-up for the parts of the region it
  // has no pixel in, and what it would draw there is nothing, so the picture is the same.
  const platform::PixelRect box = regionBox_;
  for (std::size_t i = order_.First(); i < order_.End(); ++i) {
    // Most slots end here, on a current footprint that misses the region (or a gap).
    if (!platform::rects_meet(order_.TestAt(i), box)) continue;
    const DrawingOrder::Slot& slot = order_.At(i);
    if (slot.entry == nullptr) continue;
    const std::uint16_t met = KeptShapeMeetsRegion(i);
    if (met != 0) draws_.push_back({slot.entry->object, met});
  }
}

std::uint16_t RepaintPlanner::KeptShapeMeetsRegion(std::size_t i) {
  if (regionCount_ <= 1) return KeptShapeMeets(i, regionBox_) ? kAllRects : 0;
  std::uint16_t met = 0;
  for (int k = 0; k < regionCount_; ++k) {
    if (KeptShapeMeets(i, regionRects_[k])) met |= static_cast<std::uint16_t>(1u << k);
  }
  return met;
}

bool RepaintPlanner::KeptShapeMeets(std::size_t i, const platform::PixelRect& region) {
  DrawingOrder::Slot& slot = order_.At(i);
  if (slot.generation != boundsGeneration_) {
    order_.TraitsAt(i) = slot.entry->object->Traits();
    order_.Keep(i, boundsGeneration_);
  }
  // The kept shape answers as the object's Meets would: both are ShapeMeets on the shape.
  return ShapeMeets(order_.TraitsAt(i).shape, region);
}

RepaintPlanner::PixelMapping RepaintPlanner::CurrentMapping() const {
  const View& v = view_;
  return {v.pixelWidth, v.pixelHeight, v.llX, v.llY, v.worldWidth, v.worldHeight};
}

bool RepaintPlanner::MappingIsKept() const {
  // Compared bit for bit: the fields are public and any path may set them, and a NaN that
  // never equals itself only costs a recomputation.
  const PixelMapping now = CurrentMapping();
  return now.pixelWidth == boundsMapping_.pixelWidth && now.pixelHeight == boundsMapping_.pixelHeight &&
         same_bits(now.llX, boundsMapping_.llX) && same_bits(now.llY, boundsMapping_.llY) &&
         same_bits(now.worldWidth, boundsMapping_.worldWidth) && same_bits(now.worldHeight, boundsMapping_.worldHeight);
}

void RepaintPlanner::KeepBoundsWithMapping() {
  if (MappingIsKept()) return;
  boundsMapping_ = CurrentMapping();
  ForgetAllBounds();
}

bool RepaintPlanner::KeptBoundsAreCurrent() const {
  // Under a changed mapping the next choice computes every footprint afresh.
  const bool kept = MappingIsKept();
  const ViewEntry* e = view_.drawingLast;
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
        slot.generation == boundsGeneration_ ? order_.TraitsAt(i).shape.footprint : DrawingOrder::kUnknown;
    if (test != expected) return false;
    if (!kept || slot.generation != boundsGeneration_) continue;
    const PaintTraits now = slot.entry->object->Traits();
    const PaintTraits& kept = order_.TraitsAt(i);
    if (!SameShape(now.shape, kept.shape) || now.paintsOpaquely != kept.paintsOpaquely) return false;
  }
  return e == nullptr && count == order_.Count();
}
