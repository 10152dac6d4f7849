// Rectangles, ellipses and pies: coverage computed per row with exact integer arithmetic.
#include <cmath>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/raster/raster_internal.h"

namespace platform {

using namespace raster_detail;

namespace {

constexpr double kTwoPi = 6.283185307179586;

inline I64 floor_div2(I64 v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
inline I64 ceil_div2(I64 v) { return -floor_div2(-v); }

// Boxes are given corner to corner in either order; the shape is the same.
WideRect normalized_box(const DrawContext& dc, int left, int top, int right, int bottom) {
  I64 l = sx(dc, left), r = sx(dc, right), t = sy(dc, top), b = sy(dc, bottom);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return {l, t, r, b};
}

// Half-widths of a geometric pen's band on either side of a box edge.
struct Band {
  I64 outside = 0;  // reaches this far out of the box
  I64 width = 1;
};
Band pen_band(const Pen& pen) {
  if (thin_pen(pen)) return {0, 1};
  return {I64{pen.width} / 2, I64{pen.width}};
}

// The ellipse inscribed in a half-open box: pixel (x, y) is inside when its centre satisfies
// ((2x+1-(l+r))/W)^2 + ((2y+1-(t+b))/H)^2 <= 1, evaluated exactly in integers.
class EllipseSpans {
 public:
  explicit EllipseSpans(const WideRect& box)
      : sum_x_(box.left + box.right), sum_y_(box.top + box.bottom), w_(box.right - box.left), h_(box.bottom - box.top) {
    // Beyond 2^30 the exact products would overflow 128 bits; such boxes are far larger
    // than any surface and are evaluated in long double instead.
    exact_ = w_ <= (I64{1} << 30) && h_ <= (I64{1} << 30);
  }
  bool empty() const { return w_ <= 0 || h_ <= 0; }

  // Inclusive columns of row y inside the ellipse; false when the row misses it.
  bool row(I64 y, I64* x0, I64* x1) const {
    if (empty()) return false;
    const I64 Y = 2 * y + 1 - sum_y_;
    if (Y > h_ || -Y > h_) return false;
    I64 xm;
    if (exact_) {
      const I128 n = I128{w_} * w_ * (I128{h_} * h_ - I128{Y} * Y);
      const I128 hh = I128{h_} * h_;
      xm = static_cast<I64>(static_cast<double>(w_) * std::sqrt(static_cast<double>(h_ - Y) * static_cast<double>(h_ + Y)) /
                            static_cast<double>(h_));
      while (I128{xm + 1} * (xm + 1) * hh <= n) ++xm;
      while (xm > 0 && I128{xm} * xm * hh > n) --xm;
    } else {
      const long double lw = w_, lh = h_, ly = Y;
      xm = static_cast<I64>(lw * std::sqrt((lh - ly) * (lh + ly)) / lh);
    }
    *x0 = ceil_div2(sum_x_ - 1 - xm);
    *x1 = floor_div2(sum_x_ - 1 + xm);
    return *x0 <= *x1;
  }

  // Position along the outline of the pixel (x, y), for dash patterns: its angle about the
  // centre scaled to the approximate perimeter.
  I64 outline_position(I64 x, I64 y) const {
    const double u = static_cast<double>(2 * x + 1 - sum_x_) / static_cast<double>(std::max<I64>(w_, 1));
    const double v = -static_cast<double>(2 * y + 1 - sum_y_) / static_cast<double>(std::max<I64>(h_, 1));
    double phi = std::atan2(v, u);
    if (phi < 0) phi += kTwoPi;
    const double a = static_cast<double>(w_) / 2, b = static_cast<double>(h_) / 2;
    const double perimeter = M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    return static_cast<I64>(phi / kTwoPi * perimeter);
  }

 private:
  I64 sum_x_, sum_y_, w_, h_;
  bool exact_ = true;
};

// The wedge swept counter-clockwise (on screen) from the ray through one point to the ray
// through another, about the centre of a box. Vectors are doubled and taken with y upwards so
// everything stays integral.
class Wedge {
 public:
  Wedge(const WideRect& box, I64 start_x, I64 start_y, I64 end_x, I64 end_y)
      : sum_x_(box.left + box.right), sum_y_(box.top + box.bottom) {
    s_x_ = 2 * start_x - sum_x_;
    s_y_ = -(2 * start_y - sum_y_);
    e_x_ = 2 * end_x - sum_x_;
    e_y_ = -(2 * end_y - sum_y_);
    // A radial point at the centre gives no direction; take the one pointing right.
    if (s_x_ == 0 && s_y_ == 0) s_x_ = 1;
    if (e_x_ == 0 && e_y_ == 0) e_x_ = 1;
    cross_ = cross(s_x_, s_y_, e_x_, e_y_);
    const I128 dot = I128{s_x_} * e_x_ + I128{s_y_} * e_y_;
    full_ = cross_ == 0 && dot > 0;  // both rays the same: the whole ellipse
  }
  bool full() const { return full_; }

  bool contains_pixel(I64 x, I64 y) const {
    if (full_) return true;
    const I64 px = 2 * x + 1 - sum_x_;
    const I64 py = -(2 * y + 1 - sum_y_);
    const bool after_start = cross(s_x_, s_y_, px, py) >= 0;
    const bool before_end = cross(px, py, e_x_, e_y_) >= 0;
    if (cross_ > 0) return after_start && before_end;  // less than half a turn
    if (cross_ < 0) return after_start || before_end;  // more than half a turn
    return after_start;                                // exactly half a turn
  }

  // The rays' directions in screen coordinates (y down), for the radii.
  DPoint start_dir() const { return {static_cast<double>(s_x_), -static_cast<double>(s_y_)}; }
  DPoint end_dir() const { return {static_cast<double>(e_x_), -static_cast<double>(e_y_)}; }

 private:
  static I128 cross(I64 ax, I64 ay, I64 bx, I64 by) { return I128{ax} * by - I128{ay} * bx; }
  I64 sum_x_, sum_y_;
  I64 s_x_, s_y_, e_x_, e_y_;
  I128 cross_ = 0;
  bool full_ = false;
};

// Rows of a box that the clip leaves.
inline I64 first_row(const WideRect& box, const PixelRect& clip) { return std::max<I64>(box.top, clip.top); }
inline I64 end_row(const WideRect& box, const PixelRect& clip) { return std::min<I64>(box.bottom, clip.bottom); }

WideRect grown(const WideRect& r, I64 by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// ---- rectangles ----

// One-pixel frame of a box, walked clockwise from its top-left pixel so dashes run round it.
void frame_thin(Surface& s, const PixelRect& clip, const WideRect& box, const Paint& paint, const DashPattern& dash) {
  const I64 w = box.right - box.left, h = box.bottom - box.top;
  const I64 l = box.left, t = box.top, r1 = box.right - 1, b1 = box.bottom - 1;
  auto horizontal = [&](I64 y, I64 x_from, I64 x_to, bool leftwards, I64 base) {  // inclusive x range
    if (y < clip.top || y >= clip.bottom) return;
    const I64 a = std::max<I64>(x_from, clip.left), b = std::min<I64>(x_to, clip.right - 1);
    if (a > b) return;
    if (dash.solid()) {
      fill_span_clipped(s, static_cast<int>(y), static_cast<int>(a), static_cast<int>(b + 1), paint);
      return;
    }
    for (I64 x = a; x <= b; ++x)
      if (dash.lit(base + (leftwards ? x_to - x : x - x_from))) plot_clipped(s, static_cast<int>(x), static_cast<int>(y), paint);
  };
  auto vertical = [&](I64 x, I64 y_from, I64 y_to, bool upwards, I64 base) {
    if (x < clip.left || x >= clip.right) return;
    const I64 a = std::max<I64>(y_from, clip.top), b = std::min<I64>(y_to, clip.bottom - 1);
    for (I64 y = a; y <= b; ++y)
      if (dash.lit(base + (upwards ? y_to - y : y - y_from))) plot_clipped(s, static_cast<int>(x), static_cast<int>(y), paint);
  };
  horizontal(t, l, r1, false, 0);
  if (h > 1) vertical(r1, t + 1, b1, false, w);
  if (h > 1 && w > 1) horizontal(b1, l, r1 - 1, true, w + h - 1);
  if (h > 2 && w > 1) vertical(l, t + 1, b1 - 1, true, 2 * w + h - 2);
}

void frame_wide(Surface& s, const PixelRect& clip, const WideRect& box, const Pen& pen, DamageReport& damage) {
  const Band band = pen_band(pen);
  const WideRect outer = grown(box, band.outside);
  const WideRect inner = grown(outer, -band.width);
  const Paint paint = pen_paint(pen);
  if (!dash_pattern(pen).solid()) {
    // Dashes need a path: the box edges themselves, stroked centred on the lattice lines.
    // The band's centre line sits off the lattice line by this much, inwards.
    const double off = static_cast<double>(band.width) / 2 - static_cast<double>(band.outside);
    const double l = static_cast<double>(box.left) + off, t = static_cast<double>(box.top) + off;
    const double r = static_cast<double>(box.right) - off, b = static_cast<double>(box.bottom) - off;
    const DPoint path[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    stroke_wide(s, clip, path, 4, true, pen, damage);
    return;
  }
  damage.add(outer);
  if (inner.empty()) {
    fill_rect_clipped(s, clip_wide(outer, clip), paint);
    return;
  }
  fill_rect_clipped(s, clip_wide({outer.left, outer.top, outer.right, inner.top}, clip), paint);
  fill_rect_clipped(s, clip_wide({outer.left, inner.bottom, outer.right, outer.bottom}, clip), paint);
  fill_rect_clipped(s, clip_wide({outer.left, inner.top, inner.left, inner.bottom}, clip), paint);
  fill_rect_clipped(s, clip_wide({inner.right, inner.top, outer.right, inner.bottom}, clip), paint);
}

// ---- ellipses ----

void fill_ellipse_clipped_rows(Surface& s, const PixelRect& clip, const WideRect& box, const Paint& paint) {
  const EllipseSpans e(box);
  if (e.empty() || paint.kind == Paint::Kind::None) return;
  for (I64 y = first_row(box, clip), end = end_row(box, clip); y < end; ++y) {
    I64 x0 = 0, x1 = -1;
    if (e.row(y, &x0, &x1)) fill_span(s, clip, y, x0, x1 + 1, paint);
  }
}

// Calls out(y, x0, x1) for each run (inclusive) of outline pixels of row y: pixels of the
// ellipse with a 4-neighbour outside it. Only rows of the clip are visited.
template <typename Out>
void for_each_outline_run(const WideRect& box, const PixelRect& clip, Out out) {
  const EllipseSpans e(box);
  if (e.empty()) return;
  for (I64 y = first_row(box, clip), end = end_row(box, clip); y < end; ++y) {
    I64 a = 0, b = -1;
    if (!e.row(y, &a, &b)) continue;
    I64 ua = 0, ub = -1, da = 0, db = -1;
    const bool up = e.row(y - 1, &ua, &ub);
    const bool down = e.row(y + 1, &da, &db);
    if (!up || !down) {
      out(y, a, b);
      continue;
    }
    const I64 lo = std::max({a + 1, ua, da}), hi = std::min({b - 1, ub, db});
    if (lo > hi) {
      out(y, a, b);
      continue;
    }
    out(y, a, lo - 1);
    out(y, hi + 1, b);
  }
}

// Calls out(y, x0, x1) for each run (inclusive) of the geometric pen's band about the ellipse.
template <typename Out>
void for_each_band_run(const WideRect& box, const Band& band, const PixelRect& clip, Out out) {
  const WideRect outer_box = grown(box, band.outside);
  const WideRect inner_box = grown(outer_box, -band.width);
  const EllipseSpans outer(outer_box), inner(inner_box);
  for (I64 y = first_row(outer_box, clip), end = end_row(outer_box, clip); y < end; ++y) {
    I64 a = 0, b = -1, ia = 0, ib = -1;
    if (!outer.row(y, &a, &b)) continue;
    if (inner.empty() || !inner.row(y, &ia, &ib)) {
      out(y, a, b);
      continue;
    }
    out(y, a, ia - 1);
    out(y, ib + 1, b);
  }
}

// Paints runs with a pen, lit pixels only when dashed; keep(x, y) can veto pixels (pies).
template <typename Keep>
void paint_runs(Surface& s, const PixelRect& clip, I64 y, I64 x0, I64 x1, const Paint& paint, const DashPattern& dash,
                const EllipseSpans& along, Keep keep, bool all_kept) {
  x0 = std::max<I64>(x0, clip.left);
  x1 = std::min<I64>(x1, clip.right - 1);
  if (x0 > x1) return;
  if (dash.solid() && all_kept) {
    fill_span_clipped(s, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1 + 1), paint);
    return;
  }
  for (I64 x = x0; x <= x1; ++x) {
    if (!keep(x, y)) continue;
    if (!dash.solid() && !dash.lit(along.outline_position(x, y))) continue;
    plot_clipped(s, static_cast<int>(x), static_cast<int>(y), paint);
  }
}

template <typename Keep>
void outline_ellipse(Surface& s, const PixelRect& clip, const WideRect& box, const Pen& pen, DamageReport& damage,
                     Keep keep, bool all_kept) {
  const Paint paint = pen_paint(pen);
  if (paint.kind == Paint::Kind::None) return;
  const DashPattern dash = dash_pattern(pen);
  const EllipseSpans along(box);
  if (along.empty()) return;
  auto run = [&](I64 y, I64 x0, I64 x1) { paint_runs(s, clip, y, x0, x1, paint, dash, along, keep, all_kept); };
  if (thin_pen(pen)) {
    damage.add(box);
    for_each_outline_run(box, clip, run);
  } else {
    const Band band = pen_band(pen);
    damage.add(grown(box, band.outside));
    for_each_band_run(box, band, clip, run);
  }
}

}  // namespace

void fill_rect(DrawContext& dc, const PixelRect& rect, const Brush& brush) {
  const PixelRect clip = effective_clip(dc);
  const WideRect r{sx(dc, rect.left), sy(dc, rect.top), sx(dc, rect.right), sy(dc, rect.bottom)};
  const PixelRect visible = clip_wide(r, clip);
  const Paint paint = brush_paint(brush, dc.text_color, dc.background_color);
  if (visible.empty() || paint.kind == Paint::Kind::None) return;
  DamageReport damage(dc.damage, clip);
  damage.add(r);
  fill_rect_clipped(*dc.surface, visible, paint);
}

void draw_rectangle(DrawContext& dc, int left, int top, int right, int bottom) {
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  const WideRect box = normalized_box(dc, left, top, right, bottom);
  if (box.empty()) return;
  DamageReport damage(dc.damage, clip);
  const Paint fill = brush_paint(dc.brush, dc.text_color, dc.background_color);
  if (fill.kind != Paint::Kind::None) {
    damage.add(box);
    fill_rect_clipped(*dc.surface, clip_wide(box, clip), fill);
  }
  const Paint pen = pen_paint(dc.pen);
  if (pen.kind == Paint::Kind::None) return;
  if (thin_pen(dc.pen)) {
    damage.add(box);
    frame_thin(*dc.surface, clip, box, pen, dash_pattern(dc.pen));
  } else {
    frame_wide(*dc.surface, clip, box, dc.pen, damage);
  }
}

void draw_ellipse(DrawContext& dc, int left, int top, int right, int bottom) {
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  const WideRect box = normalized_box(dc, left, top, right, bottom);
  if (box.empty()) return;
  DamageReport damage(dc.damage, clip);
  const Paint fill = brush_paint(dc.brush, dc.text_color, dc.background_color);
  if (fill.kind != Paint::Kind::None) {
    damage.add(box);
    fill_ellipse_clipped_rows(*dc.surface, clip, box, fill);
  }
  outline_ellipse(*dc.surface, clip, box, dc.pen, damage, [](I64, I64) { return true; }, true);
}

void draw_pie(DrawContext& dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x,
              int end_y) {
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  const WideRect box = normalized_box(dc, left, top, right, bottom);
  if (box.empty()) return;
  const Wedge wedge(box, sx(dc, start_x), sy(dc, start_y), sx(dc, end_x), sy(dc, end_y));
  const EllipseSpans ellipse(box);
  DamageReport damage(dc.damage, clip);
  Surface& s = *dc.surface;

  const Paint fill = brush_paint(dc.brush, dc.text_color, dc.background_color);
  if (fill.kind != Paint::Kind::None) {
    damage.add(box);
    for (I64 y = first_row(box, clip), end = end_row(box, clip); y < end; ++y) {
      I64 x0 = 0, x1 = -1;
      if (!ellipse.row(y, &x0, &x1)) continue;
      x0 = std::max<I64>(x0, clip.left);
      x1 = std::min<I64>(x1, clip.right - 1);
      for (I64 x = x0; x <= x1; ++x)
        if (wedge.contains_pixel(x, y)) plot_clipped(s, static_cast<int>(x), static_cast<int>(y), fill);
    }
  }

  const Paint pen = pen_paint(dc.pen);
  if (pen.kind == Paint::Kind::None) return;
  // The arc: the ellipse's outline within the wedge.
  outline_ellipse(s, clip, box, dc.pen, damage, [&](I64 x, I64 y) { return wedge.contains_pixel(x, y); }, wedge.full());

  // The radii, from the centre to where each ray leaves the ellipse.
  const double cx = static_cast<double>(box.left + box.right) / 2;
  const double cy = static_cast<double>(box.top + box.bottom) / 2;
  const double a = static_cast<double>(box.right - box.left) / 2;
  const double b = static_cast<double>(box.bottom - box.top) / 2;
  auto rim = [&](DPoint d) {
    const double k = 1.0 / std::sqrt(d.x * d.x / (a * a) + d.y * d.y / (b * b));
    return DPoint{cx + k * d.x, cy + k * d.y};
  };
  const DPoint ends[2] = {rim(wedge.start_dir()), rim(wedge.end_dir())};
  const int radii = wedge.full() ? 1 : 2;
  const DashPattern dash = dash_pattern(dc.pen);
  for (int i = 0; i < radii; ++i) {
    if (thin_pen(dc.pen)) {
      auto pixel_of = [](double v, I64 lo, I64 hi) {
        return std::clamp<I64>(static_cast<I64>(std::floor(v)), lo, hi - 1);
      };
      const I64 c_x = pixel_of(cx, box.left, box.right), c_y = pixel_of(cy, box.top, box.bottom);
      const I64 e_x = pixel_of(ends[i].x, box.left, box.right), e_y = pixel_of(ends[i].y, box.top, box.bottom);
      draw_thin_line(s, clip, c_x, c_y, e_x, e_y, pen, dash, 0, damage);
      // The line leaves out its last pixel; a radius ends on the arc, so it keeps it.
      if (e_x >= clip.left && e_x < clip.right && e_y >= clip.top && e_y < clip.bottom && dash.lit(std::max(std::abs(e_x - c_x), std::abs(e_y - c_y)))) {
        plot_clipped(s, static_cast<int>(e_x), static_cast<int>(e_y), pen);
        damage.add({e_x, e_y, e_x + 1, e_y + 1});
      }
    } else {
      const DPoint seg[2] = {{cx, cy}, ends[i]};
      stroke_wide(s, clip, seg, 2, false, dc.pen, damage);
    }
  }
}

}  // namespace platform
