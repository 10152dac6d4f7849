// Collecting a frame's damaged rectangles and bringing them down to the few a clip can hold.
#include "framework/core/damage_region.h"

#include <cstdint>

namespace {

std::int64_t area_of(const platform::PixelRect& r) {
  return r.empty() ? 0 : std::int64_t{r.width()} * r.height();
}

bool contains(const platform::PixelRect& outer, const platform::PixelRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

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
    if (contains(kept, r)) return;  // an object damaged twice (before and after a recolour)
  }
  std::erase_if(rects_, [&](const platform::PixelRect& kept) { return contains(r, kept); });
  rects_.push_back(r);
}

std::span<const platform::PixelRect> DamageRegion::Within(const platform::PixelRect& area, int max) {
  within_.clear();
  if (given_up_) {
    const platform::PixelRect cut = platform::intersect_rects(all_, area);
    if (!cut.empty()) within_.push_back(cut);
    return within_;
  }
  for (const platform::PixelRect& r : rects_) {
    const platform::PixelRect cut = platform::intersect_rects(r, area);
    if (!cut.empty()) within_.push_back(cut);
  }
  // Rectangles that overlap are joined first: the drawing of a region of pieces that do not
  // overlap needs no cutting up per primitive. Joining one can make it reach another, so
  // until none overlaps.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < within_.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < within_.size(); ++j) {
        if (platform::intersect_rects(within_[i], within_[j]).empty()) continue;
        within_[i] = platform::union_rects(within_[i], within_[j]);
        within_.erase(within_.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
  const std::size_t limit = max < 1 ? 1 : static_cast<std::size_t>(max);
  while (within_.size() > limit) {
    std::size_t best_i = 0, best_j = 1;
    std::int64_t best_cost = INT64_MAX;
    for (std::size_t i = 0; i < within_.size(); ++i) {
      for (std::size_t j = i + 1; j < within_.size(); ++j) {
        const std::int64_t cost = area_of(platform::union_rects(within_[i], within_[j])) - area_of(within_[i]) -
                                  area_of(within_[j]);
        if (cost < best_cost) {
          best_cost = cost;
          best_i = i;
          best_j = j;
        }
      }
    }
    within_[best_i] = platform::union_rects(within_[best_i], within_[best_j]);
    within_.erase(within_.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
  return within_;
}
