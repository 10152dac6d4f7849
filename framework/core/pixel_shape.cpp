// PixelShape: the exact test of a shape against a region of pixels.
#include "framework/core/pixel_shape.h"

#include <algorithm>
#include <utility>

namespace {

// Whether the segment from (x1, y1) to (x2, y2) has a point in the closed box: the segment is
// cut down to the box one axis at a time.
bool SegmentMeetsBox(double x1, double y1, double x2, double y2, double left, double top, double right,
                     double bottom) {
  double t0 = 0.0, t1 = 1.0;
  const double start[2] = {x1, y1}, delta[2] = {x2 - x1, y2 - y1};
  const double lo[2] = {left, top}, hi[2] = {right, bottom};
  for (int k = 0; k < 2; ++k) {
    if (delta[k] == 0.0) {
      if (start[k] < lo[k] || start[k] > hi[k]) return false;
      continue;
    }
    double a = (lo[k] - start[k]) / delta[k], b = (hi[k] - start[k]) / delta[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool ShapeMeets(const PixelShape& shape, const platform::PixelRect& region) {
  if (!shape.visible || !platform::rects_meet(shape.footprint, region)) return false;
  if (shape.segmentCount == 0) return true;
  // The pixels of the region, as pixel centres, grown by the pen's reach.
  const double reach = shape.reach;
  const double left = region.left - reach, right = region.right - 1 + reach;
  const double top = region.top - reach, bottom = region.bottom - 1 + reach;
  for (int i = 0; i < shape.segmentCount && i < PixelShape::kMaxSegments; ++i) {
    const int* s = shape.segments[i];
    if (SegmentMeetsBox(s[0], s[1], s[2], s[3], left, top, right, bottom)) return true;
  }
  return false;
}

bool SameShape(const PixelShape& a, const PixelShape& b) {
  if (a.footprint != b.footprint) return false;
  if (a.visible != b.visible || a.segmentCount != b.segmentCount || a.reach != b.reach) return false;
  for (int i = 0; i < a.segmentCount && i < PixelShape::kMaxSegments; ++i) {
    if (!std::equal(a.segments[i], a.segments[i] + 4, b.segments[i])) return false;
  }
  return true;
}
