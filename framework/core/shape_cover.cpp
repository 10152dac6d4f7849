// The staircase of row bands that follows a slanted segment, by the reach ShapeMeets uses.
#include "framework/core/shape_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

int ShapeCover(const PixelShape& shape, platform::PixelRect* out, int capacity) {
  if (capacity < 1) return 0;
  const platform::PixelRect& footprint = shape.footprint;
  out[0] = footprint;
  const int n = std::min(shape.segmentCount, PixelShape::kMaxSegments);
  if (n == 0 || capacity < n + 1) return 1;
  const int reach = shape.reach;
  const std::int64_t x1 = shape.segments[0][0], y1 = shape.segments[0][1];
  const std::int64_t x2 = shape.segments[0][2], y2 = shape.segments[0][3];
  const std::int64_t w = x2 > x1 ? x2 - x1 : x1 - x2, h = y2 > y1 ? y2 - y1 : y1 - y2;
  // Bands of rows about as tall as the segment is wide across them; segments that are nearly
  // level or upright already fill most of their box. Further segments keep a box each.
  const std::int64_t strips = std::min<std::int64_t>(std::min(w, h) / 24, capacity - (n - 1));
  if (strips < 2) return 1;
  int count = 0;
  // A pixel the shape touches has its centre within reach (in both directions) of a point of a
  // segment: so the pixels of rows [r0, r1) come from the points with y in
  // [r0 - reach, r1 - 1 + reach], whose x lie between those of that piece's two ends.
  const std::int64_t top = std::min(y1, y2) - reach, bottom = std::max(y1, y2) + reach + 1;
  for (std::int64_t i = 0; i < strips; ++i) {
    const std::int64_t r0 = top + (bottom - top) * i / strips, r1 = top + (bottom - top) * (i + 1) / strips;
    double ta = static_cast<double>(r0 - reach - y1) / static_cast<double>(y2 - y1);
    double tb = static_cast<double>(r1 - 1 + reach - y1) / static_cast<double>(y2 - y1);
    if (ta > tb) std::swap(ta, tb);
    ta = std::clamp(ta, 0.0, 1.0);
    tb = std::clamp(tb, 0.0, 1.0);
    const double xa = static_cast<double>(x1) + ta * static_cast<double>(x2 - x1);
    const double xb = static_cast<double>(x1) + tb * static_cast<double>(x2 - x1);
    // A pixel more on each side than the arithmetic needs: rounding can only widen the band.
    const double lo = std::floor(std::min(xa, xb)) - reach - 1, hi = std::ceil(std::max(xa, xb)) + reach + 2;
    const platform::PixelRect strip{static_cast<int>(std::max<double>(lo, footprint.left)), static_cast<int>(r0),
                                    static_cast<int>(std::min<double>(hi, footprint.right)), static_cast<int>(r1)};
    out[count++] = platform::intersect_rects(strip, footprint);
  }
  for (int k = 1; k < n; ++k) {
    const int* s = shape.segments[k];
    const platform::PixelRect box{std::min(s[0], s[2]) - reach, std::min(s[1], s[3]) - reach,
                                  std::max(s[0], s[2]) + reach + 1, std::max(s[1], s[3]) + reach + 1};
    out[count++] = platform::intersect_rects(box, footprint);
  }
  return count;
}
