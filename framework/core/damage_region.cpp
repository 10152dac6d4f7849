// Collecting a frame's damaged rectangles and bringing them down to the few a clip can hold.
#include "framework/core/damage_region.h"

#include "platform/raster/pixel_region.h"

void DamageRegion::Add(const platform::PixelRect& r) {
  if (r.empty()) return;
  all_ = platform::union_rects(all_, r);
  if (given_up_) return;
  if (rects_.size() == kMaxKept) {
    given_up_ = true;
    rects_.clear();
    return;
  }
  for (const platform::PixelRect& kept : rects_) {
    if (platform::rect_contains(kept, r)) return;  // an object damaged twice (before and after a recolour)
  }
  std::erase_if(rects_, [&](const platform::PixelRect& kept) { return platform::rect_contains(r, kept); });
  rects_.push_back(r);
}

std::span<const platform::PixelRect> DamageRegion::Within(const platform::PixelRect& area, int max) {
  // Rectangles that overlap are joined first: the drawing of a region of pieces that do not
  // overlap needs no cutting up per primitive.
  const std::span<const platform::PixelRect> added =
      given_up_ ? std::span<const platform::PixelRect>(&all_, 1) : std::span<const platform::PixelRect>(rects_);
  within_ = platform::PixelRegion::boxes_of(added, area).cover(max);
  return within_;
}
