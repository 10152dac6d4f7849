// The staircase of bands that follows a slanted segment, by the reach ShapeMeets uses.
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
  // The bands are cut across the segment's longer axis (rows of a steep segment, columns of a
  // flat one), so that each band is short along the segment and narrow across it.
  const bool rows = std::abs(std::int64_t{shape.segments[0][3]} - shape.segments[0][1]) >=
                    std::abs(std::int64_t{shape.segments[0][2]} - shape.segments[0][0]);
  // a: the axis the bands are cut along, b: the one across them.
  const int ia = rows ? 1 : 0, ib = rows ? 0 : 1;
  const std::int64_t a1 = shape.segments[0][ia], b1 = shape.segments[0][ib];
  const std::int64_t a2 = shape.segments[0][ia + 2], b2 = shape.segments[0][ib + 2];
  const std::int64_t across = b2 > b1 ? b2 - b1 : b1 - b2;
  // A band of k steps along the segment spans about across / k pixels across it, plus the
  // reach on both sides; so the bands save pixels only while across / k is more than a few
  // pixels. Further segments keep a box each.
  const std::int64_t strips = std::min<std::int64_t>(across / 3, capacity - (n - 1));
  if (strips < 2) return 1;
  const int f_lo_a = rows ? footprint.top : footprint.left, f_hi_a = rows ? footprint.bottom : footprint.right;
  const int f_lo_b = rows ? footprint.left : footprint.top, f_hi_b = rows ? footprint.right : footprint.bottom;
  int count = 0;
  // A pixel the shape touches has its centre within reach (in both directions) of a point of a
  // segment: so the pixels of the band [r0, r1) along a come from the points with a in
  // [r0 - reach, r1 - 1 + reach], whose b lie between those of that piece's two ends.
  const std::int64_t first = std::max<std::int64_t>(std::min(a1, a2) - reach, f_lo_a);
  const std::int64_t last = std::min<std::int64_t>(std::max(a1, a2) + reach + 1, f_hi_a);
  if (last - first < 2 * strips) return 1;
  for (std::int64_t i = 0; i < strips; ++i) {
    const std::int64_t r0 = first + (last - first) * i / strips, r1 = first + (last - first) * (i + 1) / strips;
    double ta = static_cast<double>(r0 - reach - a1) / static_cast<double>(a2 - a1);
    double tb = static_cast<double>(r1 - 1 + reach - a1) / static_cast<double>(a2 - a1);
    if (ta > tb) std::swap(ta, tb);
    ta = std::clamp(ta, 0.0, 1.0);
    tb = std::clamp(tb, 0.0, 1.0);
    const double ba = static_cast<double>(b1) + ta * static_cast<double>(b2 - b1);
    const double bb = static_cast<double>(b1) + tb * static_cast<double>(b2 - b1);
    // A pixel more on each side than the arithmetic needs: rounding can only widen the band.
    const int lo = static_cast<int>(std::max<double>(std::floor(std::min(ba, bb)) - reach - 1, f_lo_b));
    const int hi = static_cast<int>(std::min<double>(std::ceil(std::max(ba, bb)) + reach + 2, f_hi_b));
    const platform::PixelRect strip = rows ? platform::PixelRect{lo, static_cast<int>(r0), hi, static_cast<int>(r1)}
                                           : platform::PixelRect{static_cast<int>(r0), lo, static_cast<int>(r1), hi};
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
