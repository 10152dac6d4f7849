// The shared part of every object kind: the common transitions, damage, the compass rule and
// the decoders of COLOR/ALTER codes and fill values.
#include "framework/objects/anim_object_impl.h"

#include <cstring>

#include "framework/core/anim_object.h"
#include "framework/core/code_registries.h"
#include "framework/core/shape_cover.h"
#include "framework/core/view.h"
#include "framework/graphics/gc.h"
#include "framework/shell/print.h"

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

AnimObjectImpl::AnimObjectImpl(const AnimObjectImpl& other)
    : view(other.view), owner(nullptr), kind(other.kind), visible(other.visible), x(other.x),
      y(other.y) {}

AnimObjectImpl::~AnimObjectImpl() = default;

void AnimObjectImpl::KindTrans(const char*, double, double) {}

void AnimObjectImpl::Trans(const char* type, double dx, double dy) {
  if (type == nullptr) return;
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObjectImpl::Trans  %s (%lf, %lf)\n", type, dx, dy);
  }
  if (std::strcmp(type, "MOVE") == 0) {
    // Both the old and the new place must be repainted.
    Damage();
    x += dx;
    y += dy;
    Damage();
  } else if (std::strcmp(type, "VIS") == 0) {
    visible = visible == 0 ? 1 : 0;
    // Shown, the object's pixels are all new; hidden, it uncovers what lies below it.
    Damage(visible ? DamageReason::Appeared : DamageReason::Other);
  } else if (std::strcmp(type, "RAISE") == 0 || std::strcmp(type, "LOWER") == 0) {
    ViewEntry* entry = owner != nullptr ? owner->GetEntry() : nullptr;
    if (entry == nullptr || !entry->inDrawing || entry->view == nullptr) return;
    bool moved = type[0] == 'R' ? entry->view->RaiseEntry(entry) : entry->view->LowerEntry(entry);
    // A raised object keeps its pixels; a lowered one uncovers objects it was above.
    if (moved) Damage(type[0] == 'R' ? DamageReason::Raised : DamageReason::Other);
  } else if (std::strcmp(type, "ALTER_LL") == 0) {
    if (view == nullptr) return;
    view->ShiftLowerLeft(dx, dy);
    view->SetFullRedraw(1);
  } else if (std::strcmp(type, "ALTER_UR") == 0) {
    if (view == nullptr) return;
    view->ShiftUpperRight(dx, dy);
    view->SetFullRedraw(1);
  } else {
    KindTrans(type, dx, dy);
  }
}

Location* AnimObjectImpl::Locate(int) { return new Location(x, y); }

int AnimObjectImpl::Contains(double px, double py) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  return (minX <= px && px <= maxX && minY <= py && py <= maxY) ? 1 : 0;
}

void AnimObjectImpl::Damage(DamageReason reason) {
  // Damage is what every change to the object's pixels goes through, so it is also where the
  // view learns that the footprint it keeps for the object is out of date.
  if (owner != nullptr) owner->ForgetPixelBounds();
  if (view == nullptr) return;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  platform::PixelRect cover[kMaxCover];
  const int n = Cover(cover, kMaxCover);
  view->DamageFrom(owner != nullptr ? owner->GetEntry() : nullptr, reason, minX, minY, maxX, maxY,
                   std::span<const platform::PixelRect>(cover, static_cast<std::size_t>(n)));
}

int AnimObjectImpl::Cover(platform::PixelRect* out, int capacity) {
  PixelShape shape;
  Shape(&shape);
  return ShapeCover(shape, out, capacity);
}

bool AnimObjectImpl::PaintsOpaquely() const { return false; }

platform::PixelRect AnimObjectImpl::Footprint() {
  if (view == nullptr) return {};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  BoundingBox(&minX, &minY, &maxX, &maxY);
  return view->PixelBox(minX, minY, maxX, maxY);
}

void AnimObjectImpl::Shape(PixelShape* shape) {
  *shape = PixelShape{};
  shape->footprint = Footprint();
  shape->visible = visible != 0;
}

int AnimObjectImpl::Meets(const platform::PixelRect& region) {
  PixelShape shape;
  Shape(&shape);
  return ShapeMeets(shape, region) ? 1 : 0;
}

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

DamageReason AnimObjectImpl::FillChangeReason(int before, int after) {
  if (after == before) return DamageReason::Covering;
  // Every nonzero level fills the whole shape: solid, or an 8x8 pattern that writes both of
  // its colours. From an outline, the fill covers it when the pen is one pixel wide: a thin
  // outline is the shape's own edge pixels, a wider pen reaches outside the shape.
  if (after == 0) return DamageReason::Other;
  if (before != 0) return DamageReason::Covering;
  const GC* gc = currentGC();
  return gc == nullptr || gc->penWidth <= 1 ? DamageReason::Covering : DamageReason::Other;
}

int AnimObjectImpl::FillLevel(double fill) {
  // Written so that NaN fails the range test too.
  if (!(fill >= 0.0 && fill <= 1.0)) return 40;
  return static_cast<int>(fill * 40 + 0.5);
}
