// Shared by the primitives' sources: 64-bit geometry, clipping, resolved paints and span fills.
// Functions named *_clipped assume their input already lies inside the clip they are given;
// everything else clips first.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/raster/draw_context.h"

namespace platform::raster_detail {

using I64 = std::int64_t;
using I128 = __int128;

// A rectangle in surface coordinates that may lie anywhere (logical int plus origin int).
struct WideRect {
  I64 left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// Where drawing may land: the context's clip within its surface; empty without a surface.
PixelRect effective_clip(const DrawContext& dc);

// The part of r inside clip, as ints. Emptiness is decided in 64 bits: only a non-empty
// result is bounded by the clip and so fits an int.
inline PixelRect clip_wide(const WideRect& r, const PixelRect& clip) {
  const I64 l = std::max<I64>(r.left, clip.left), t = std::max<I64>(r.top, clip.top);
  const I64 rr = std::min<I64>(r.right, clip.right), b = std::min<I64>(r.bottom, clip.bottom);
  if (rr <= l || b <= t) return {};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr), static_cast<int>(b)};
}

// Logical to surface coordinates, without overflow.
inline I64 sx(const DrawContext& dc, int x) { return I64{x} + dc.origin_x; }
inline I64 sy(const DrawContext& dc, int y) { return I64{y} + dc.origin_y; }

// What a brush or pen paints with: nothing, one colour, or an 8x8 tile of colours anchored at
// the surface origin.
struct Paint {
  enum class Kind { None, Solid, Pattern } kind = Kind::None;
  ColorValue color = 0;
  ColorValue tile[8][8] = {};
};

Paint brush_paint(const Brush& brush, ColorValue text_color, ColorValue background_color);
Paint pen_paint(const Pen& pen);

// Row fills; x0 < x1 and the row lie inside the surface.
void fill_span_clipped(Surface& s, int y, int x0, int x1, const Paint& paint);
void fill_rect_clipped(Surface& s, const PixelRect& r, const Paint& paint);
inline void plot_clipped(Surface& s, int x, int y, const Paint& paint) {
  s.row(y)[x] = paint.kind == Paint::Kind::Pattern ? paint.tile[y & 7][x & 7] : paint.color;
}

// Clips a span of row y to clip and fills what is left.
inline void fill_span(Surface& s, const PixelRect& clip, I64 y, I64 x0, I64 x1, const Paint& paint) {
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max<I64>(x0, clip.left);
  x1 = std::min<I64>(x1, clip.right);
  if (x0 < x1) fill_span_clipped(s, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), paint);
}

// Collects what one primitive touched and reports it once, clipped, when it goes out of scope.
class DamageReport {
 public:
  DamageReport(DamageSink* sink, const PixelRect& clip) : sink_(sink), clip_(clip) {}
  ~DamageReport() {
    if (sink_ != nullptr && !touched_.empty()) sink_->damaged(touched_);
  }
  DamageReport(const DamageReport&) = delete;
  DamageReport& operator=(const DamageReport&) = delete;
  void add(const WideRect& r) { touched_ = union_rects(touched_, clip_wide(r, clip_)); }

 private:
  DamageSink* sink_;
  PixelRect clip_;
  PixelRect touched_{};
};

// The block copy behind copy_surface_area and bit_blt, in 64-bit coordinates. Returns the
// destination rectangle that was written (empty when nothing was).
PixelRect copy_block(Surface& dst, I64 dst_x, I64 dst_y, I64 width, I64 height, const Surface& src, I64 src_x,
                     I64 src_y, const PixelRect& dst_clip);

// Dash patterns, in pixels along the path; on == 0 means solid.
struct DashPattern {
  I64 on = 0;
  I64 off = 0;
  bool solid() const { return on == 0; }
  I64 period() const { return on + off; }
  // Whether the pixel at distance pos along the path is painted.
  bool lit(I64 pos) const {
    if (solid()) return true;
    I64 m = pos % period();
    if (m < 0) m += period();
    return m < on;
  }
};
DashPattern dash_pattern(const Pen& pen);

inline bool thin_pen(const Pen& pen) { return pen.width <= 1; }

}  // namespace platform::raster_detail

namespace platform::raster_detail {

struct DPoint {
  double x = 0;
  double y = 0;
};

// Thin (one-pixel) line from pixel (x0, y0) towards (x1, y1), the last pixel left out. The dash
// pattern starts at phase; returns the number of steps so a path can carry the phase on.
I64 draw_thin_line(Surface& s, const PixelRect& clip, I64 x0, I64 y0, I64 x1, I64 y1, const Paint& paint,
                   const DashPattern& dash, I64 phase, DamageReport& damage);

// Wide (geometric) stroke along a polyline given in continuous coordinates (pixel (x, y) has its
// centre at (x + 0.5, y + 0.5)): flat caps, mitre joins, dashes from the pen; closed joins the
// last point back to the first.
void stroke_wide(Surface& s, const PixelRect& clip, const DPoint* pts, std::size_t n, bool closed, const Pen& pen,
                 DamageReport& damage);

}  // namespace platform::raster_detail
