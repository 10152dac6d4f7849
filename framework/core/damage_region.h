// The pixels a frame must repaint as a few rectangles rather than one box: a long diagonal
// line changes a thin band of pixels, which a handful of rectangles follow far more closely
// than its bounding box.
#pragma once

#include <span>
#include <vector>

#include "platform/raster/surface.h"

class DamageRegion {
 public:
  void Clear() {
    rects_.clear();
    all_ = {};
    given_up_ = false;
  }
  bool Empty() const { return all_.empty(); }
  // Adds the pixels of r (an empty r adds nothing).
  void Add(const platform::PixelRect& r);
  // The rectangles cut to area, joined where they overlap, at most max of them: where there
  // are more, the two whose joining adds the fewest pixels are joined, again and again.
  // Together they cover every pixel added within area; only those joined last may overlap.
  // Past kMaxKept rectangles added, only their box is kept: bringing hundreds down to a few
  // costs more than the pixels it saves.
  std::span<const platform::PixelRect> Within(const platform::PixelRect& area, int max);

  static constexpr std::size_t kMaxKept = 64;

 private:
  std::vector<platform::PixelRect> rects_;
  platform::PixelRect all_{};  // the box of everything added
  bool given_up_ = false;      // more than kMaxKept added: rects_ no longer counts
  std::vector<platform::PixelRect> within_;
};
