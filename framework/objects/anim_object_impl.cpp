// The shared part of every object kind: the common transitions, damage, the compass rule and
// the decoders of COLOR/ALTER codes and fill values.
#include "framework/objects/anim_object_impl.h"

#include <cstring>

#include "framework/core/anim_object.h"
#include "framework/core/code_registries.h"
#include "framework/core/damage_reason.h"
#include "framework/core/paint_traits.h"
#include "framework/core/shape_cover.h"
#include "framework/core/view.h"
#include "framework/graphics/gc.h"
#include "framework/shell/print.h"

// Carries the behaviour that object kinds share. Trans is the entry for a change: it edits the
// common fields, reorders the stack or shifts the view, and hands other types to the virtual
// KindTrans. Changes to the object itself end in Damage, which sends the view the bounding box, a
// pixel cover and a reason. Traits, which a kind may override, feeds Footprint, Meets and that
// report, so the three agree on the object's shape.
AnimObjectImpl::AnimObjectImpl(View* v, int vis, double px, double py) {
  if (v != nullptr && v->GetDebug()) {
    console_print("DEBUG: AnimObjectImpl::AnimObjectImpl vis=%d  x=%lf y=%lf\n", vis, px, py);
  }
  view = v;
  visible = vis;
  x = px;
  y = py;
  kind = KIND_NONE;
}

// changeStart_ is not copied and starts null, so a clone made during a transition does not point
// at the original's saved traits.
AnimObjectImpl::AnimObjectImpl(const AnimObjectImpl& other)
    : view(other.view), owner(nullptr), kind(other.kind), visible(other.visible), x(other.x),
      y(other.y) {}

AnimObjectImpl::~AnimObjectImpl() = default;

void AnimObjectImpl::KindTrans(const char*, double, double) {}

template <typename Change>
void AnimObjectImpl::InPlace(Change change) {
  // The saved traits live on this stack frame, so changeStart_ may point at them only while
  // change() runs. Putting the outer pointer back, rather than null, lets a transition run inside
  // another one.
  const PaintTraits start = Traits();
  const PaintTraits* outer = changeStart_;
  changeStart_ = &start;
  change();
  changeStart_ = outer;
}

void AnimObjectImpl::Trans(const char* type, double dx, double dy) {
  if (type == nullptr) return;
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObjectImpl::Trans  %s (%lf, %lf)\n", type, dx, dy);
  }
  if (std::strcmp(type, "MOVE") == 0) {
    // Both the old and the new place must be repainted.
    InPlace([&] {
      Damage();
      x += dx;
      y += dy;
      Damage();
    });
  } else if (std::strcmp(type, "VIS") == 0) {
    InPlace([&] {
      // Any nonzero value counts as shown and becomes 0.
      visible = visible == 0 ? 1 : 0;
      Damage();
    });
  } else if (std::strcmp(type, "RAISE") == 0 || std::strcmp(type, "LOWER") == 0) {
    // Stacking order belongs to the view's entry, not to this object, so an object without an
    // owner or outside the drawing is left as it is, with no damage.
    ViewEntry* entry = owner != nullptr ? owner->GetEntry() : nullptr;
    if (entry == nullptr || !entry->inDrawing || entry->view == nullptr) return;
    // The first letter is enough here, because only RAISE and LOWER reach this branch.
    bool moved = type[0] == 'R' ? entry->view->RaiseEntry(entry) : entry->view->LowerEntry(entry);
    // A raised object keeps its pixels; a lowered one uncovers objects it was above.
    if (moved) Damage(type[0] == 'R' ? DamageReason::Raised : DamageReason::Other);
  } else if (std::strcmp(type, "ALTER_LL") == 0) {
    if (view == nullptr) return;
    // This shifts the view's corner and leaves the object's fields alone. Every object's pixel
    // position may change with it, so a full redraw is requested instead of damage for one box.
    view->ShiftLowerLeft(dx, dy);
    view->SetFullRedraw(1);
  } else if (std::strcmp(type, "ALTER_UR") == 0) {
    if (view == nullptr) return;
    view->ShiftUpperRight(dx, dy);
    view->SetFullRedraw(1);
  } else {
    InPlace([&] { KindTrans(type, dx, dy); });
  }
}

Location* AnimObjectImpl::Locate(int) { return new Location(x, y); }

int AnimObjectImpl::Contains(double px, double py) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  return (minX <= px && px <= maxX && minY <= py && py <= maxY) ? 1 : 0;
}

void AnimObjectImpl::Damage() {
  const PaintTraits now = Traits();
  Report(changeStart_ != nullptr ? change_reason(*changeStart_, now) : DamageReason::Other, now);
}

void AnimObjectImpl::Damage(DamageReason reason) { Report(reason, Traits()); }

void AnimObjectImpl::Report(DamageReason reason, const PaintTraits& now) {
  // Damage is what every change to the object's pixels goes through, so it is also where the
  // view learns that the traits it keeps for the object are out of date.
  if (owner != nullptr) owner->ForgetPixelBounds();
  if (view == nullptr) return;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  constexpr int kMaxCover = 8;
  platform::PixelRect cover[kMaxCover];
  const int n = ShapeCover(now.shape, cover, kMaxCover);
  view->DamageFrom(owner != nullptr ? owner->GetEntry() : nullptr, reason, minX, minY, maxX, maxY,
                   std::span<const platform::PixelRect>(cover, static_cast<std::size_t>(n)));
}

platform::PixelRect AnimObjectImpl::Footprint() { return Traits().shape.footprint; }

platform::PixelRect AnimObjectImpl::BoxFootprint() {
  // World coordinates cannot be turned into pixels without a view, so the result is then a default
  // rectangle.
  if (view == nullptr) return {};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  return view->PixelBox(minX, minY, maxX, maxY);
}

PaintTraits AnimObjectImpl::Traits() {
  PaintTraits traits;
  traits.shape.footprint = BoxFootprint();
  traits.shape.visible = visible != 0;
  return traits;
}

int AnimObjectImpl::Meets(const platform::PixelRect& region) { return ShapeMeets(Traits().shape, region) ? 1 : 0; }

// World y grows upwards, so the north parts use maxY. For a box from (0, 0) to (2, 1), PART_NW
// gives (0, 1) and PART_CENTER gives (1, 0.5).
Location* AnimObjectImpl::CompassLocate(int part) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  double midX = (minX + maxX) / 2;
  double midY = (minY + maxY) / 2;
  switch (part) {
    case PART_CENTER: return new Location(midX, midY);
    case PART_NW: return new Location(minX, maxY);
    case PART_N: return new Location(midX, maxY);
    case PART_NE: return new Location(maxX, maxY);
    case PART_E: return new Location(maxX, midY);
    case PART_SE: return new Location(maxX, minY);
    case PART_S: return new Location(midX, minY);
    case PART_SW: return new Location(minX, minY);
    case PART_W: return new Location(minX, midY);
    default: return new Location(0.0, 0.0);
  }
}

int AnimObjectImpl::DecodeColor(double code) {
  const ColorCodeEntry* entry = find_color_code_by_code(code);
  return entry != nullptr ? entry->colorIndex : 7;
}

const char* AnimObjectImpl::DecodeText(double code) {
  const TextCodeEntry* entry = find_text_code_by_code(code);
  return entry != nullptr ? entry->text : "UNKNOWN";
}

bool AnimObjectImpl::PenIsThin() {
  // A one-pixel pen draws an outline on the shape's own edge pixels; a wider one reaches outside.
  const GC* gc = currentGC();
  return gc == nullptr || gc->penWidth <= 1;
}

std::uint32_t AnimObjectImpl::OutlineTouches() {
  const GC* gc = currentGC();
  const int pen = gc == nullptr || gc->penWidth < 1 ? 1 : gc->penWidth;
  // The offset keeps outline keys at 17 or above, apart from kTouchesFill and kTouchesNothing. A
  // pen of 3 gives 19; a missing GC or a width below 1 counts as 1.
  return 16u + static_cast<std::uint32_t>(pen);
}

int AnimObjectImpl::FillLevel(double fill) {
  // Written so that NaN fails the range test too.
  if (!(fill >= 0.0 && fill <= 1.0)) return 40;
  // Rounds to the nearest of 40 steps: 0.5 gives 20, while 0.01 gives 0.9 and truncates to 0,
  // which a circle draws as an outline.
  return static_cast<int>(fill * 40 + 0.5);
}
