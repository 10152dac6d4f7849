// A set of pixels held as rectangles that do not overlap, and the rules by which this system
// brings the rectangles drawing touched down to the few a copy or a clip can afford.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/surface.h"

namespace platform {

inline std::int64_t rect_area(const PixelRect& r) {
  return r.empty() ? 0 : std::int64_t{r.width()} * r.height();
}
// Whether every pixel of inner lies in outer (an empty inner lies everywhere only when it is
// within outer's edges too: the test is on the edges alone).
inline bool rect_contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The parts of r outside hole, at most four, appended to out: the band above, the band below,
// then the pieces left and right of the hole.
void subtract_rect(const PixelRect& r, const PixelRect& hole, std::vector<PixelRect>& out);

class PixelRegion {
 public:
  PixelRegion() = default;
  explicit PixelRegion(const PixelRect& r) {
    if (!r.empty()) rects_.push_back(r);
  }

  // Exactly the pixels the rectangles cover: horizontal bands between every top and bottom
  // edge, and in each band, from top to bottom, the covered columns as runs from left to right.
  static PixelRegion union_of(std::span<const PixelRect> rects);
  // The rectangles cut to area, and where two of them overlap, both replaced by their box,
  // until none overlaps. Covers a little more than union_of, in far fewer rectangles.
  static PixelRegion boxes_of(std::span<const PixelRect> rects, const PixelRect& area);

  bool empty() const { return rects_.empty(); }
  std::size_t size() const { return rects_.size(); }
  std::span<const PixelRect> rects() const { return rects_; }
  const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
  PixelRect bounds() const;
  std::int64_t area() const;
  void clear() { rects_.clear(); }

  // Adds the pixels of r (cut to area). r is folded into every rectangle whose box with it
  // costs at most slack pixels more than the two apart (again, as the grown rectangle may now
  // reach others); what is left of it over other rectangles is added as the pieces outside
  // them. Past max rectangles, the region becomes its box: a few more pixels cost less than
  // many small copies.
  void add(const PixelRect& r, const PixelRect& area, std::int64_t slack, std::size_t max);
  // Takes the pixels of hole out.
  void subtract(const PixelRect& hole);

  // At most max rectangles (at least one) that cover the region: while there are more, the
  // two whose box adds the fewest pixels are replaced by that box. The boxes so made may
  // overlap the others, so this is a list of rectangles rather than a region.
  std::vector<PixelRect> cover(int max) const;

  // Same rectangles in the same order.
  bool operator==(const PixelRegion&) const = default;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace platform
