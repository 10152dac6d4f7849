// Lines, pens and paths: clipped thin lines, geometric strokes, and polygon fills under the
// alternate and winding rules.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/raster/raster_internal.h"

namespace platform {

using namespace raster_detail;

namespace raster_detail {

namespace {

// Largest mitre, in half pen widths, before a join falls back to a bevel.
constexpr double kMitreLimit = 10.0;

double clamp_to(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Pixel spans of a set of closed contours in continuous coordinates, sampled at pixel centres:
// a centre on a left edge is in, on a right edge out; the rule is nonzero or even-odd.
void fill_contours(Surface& s, const PixelRect& clip, const std::vector<std::vector<DPoint>>& contours, bool nonzero,
                   const Paint& paint, DamageReport& damage) {
  if (paint.kind == Paint::Kind::None || clip.empty()) return;
  double min_y = INFINITY, max_y = -INFINITY, min_x = INFINITY, max_x = -INFINITY;
  for (const auto& c : contours)
    for (const DPoint& p : c) {
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
    }
  if (!(min_y <= max_y)) return;  // no points, or NaN
  // Rows whose centre y + 0.5 lies in [min_y, max_y), within the clip.
  const double lo = clamp_to(std::ceil(min_y - 0.5), clip.top, clip.bottom);
  const double hi = clamp_to(std::ceil(max_y - 0.5), clip.top, clip.bottom);
  const I64 y0 = static_cast<I64>(lo), y1 = static_cast<I64>(hi);
  if (y0 >= y1) return;
  const double fx0 = clamp_to(std::ceil(min_x - 0.5), clip.left, clip.right);
  const double fx1 = clamp_to(std::ceil(max_x - 0.5), clip.left, clip.right);
  damage.add({static_cast<I64>(fx0), y0, static_cast<I64>(fx1), y1});

  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (I64 y = y0; y < y1; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    xs.clear();
    for (const auto& c : contours) {
      const std::size_t n = c.size();
      for (std::size_t i = 0; i < n; ++i) {
        const DPoint& a = c[i];
        const DPoint& b = c[(i + 1) % n];
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const double top = down ? a.y : b.y, bottom = down ? b.y : a.y;
        if (yc < top || yc >= bottom) continue;
        xs.push_back({a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y), down ? 1 : -1});
      }
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].dir;
      const bool inside = nonzero ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      const double a = clamp_to(std::ceil(xs[i].x - 0.5), clip.left, clip.right);
      const double b = clamp_to(std::ceil(xs[i + 1].x - 0.5), clip.left, clip.right);
      if (a < b)
        fill_span_clipped(s, static_cast<int>(y), static_cast<int>(a), static_cast<int>(b), paint);
    }
  }
}

// The same sampling as fill_contours for one convex polygon (stroke pieces and joins): each
// row meets it in one span, from the leftmost to the rightmost edge crossing.
void fill_convex(Surface& s, const PixelRect& clip, std::initializer_list<DPoint> pts, const Paint& paint,
                 DamageReport& damage) {
  struct Edge {
    double top, bottom, x_at_top, slope;
  };
  Edge edges[6];
  int n = 0;
  double min_y = INFINITY, max_y = -INFINITY, min_x = INFINITY, max_x = -INFINITY;
  const DPoint* p = pts.begin();
  const std::size_t count = pts.size();
  for (std::size_t i = 0; i < count && n < 6; ++i) {
    const DPoint a = p[i], b = p[(i + 1) % count];
    min_y = std::min(min_y, a.y);
    max_y = std::max(max_y, a.y);
    min_x = std::min(min_x, a.x);
    max_x = std::max(max_x, a.x);
    if (a.y == b.y) continue;
    const DPoint& t = a.y < b.y ? a : b;
    const DPoint& u = a.y < b.y ? b : a;
    edges[n++] = {t.y, u.y, t.x, (u.x - t.x) / (u.y - t.y)};
  }
  if (!(min_y <= max_y) || !(min_x <= max_x)) return;
  const I64 y0 = static_cast<I64>(clamp_to(std::ceil(min_y - 0.5), clip.top, clip.bottom));
  const I64 y1 = static_cast<I64>(clamp_to(std::ceil(max_y - 0.5), clip.top, clip.bottom));
  if (y0 >= y1) return;
  damage.add({static_cast<I64>(clamp_to(std::ceil(min_x - 0.5), clip.left, clip.right)), y0,
              static_cast<I64>(clamp_to(std::ceil(max_x - 0.5), clip.left, clip.right)), y1});
  for (I64 y = y0; y < y1; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < n; ++i) {
      const Edge& e = edges[i];
      if (yc < e.top || yc >= e.bottom) continue;
      const double x = e.x_at_top + (yc - e.top) * e.slope;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    if (!(lo < hi)) continue;
    const double a = clamp_to(std::ceil(lo - 0.5), clip.left, clip.right);
    const double b = clamp_to(std::ceil(hi - 0.5), clip.left, clip.right);
    if (a < b) fill_span_clipped(s, static_cast<int>(y), static_cast<int>(a), static_cast<int>(b), paint);
  }
}

// Parameter range [t0, t1] of the segment a + t (b - a), t in [0, 1], inside rectangle r.
bool segment_range_in(const DPoint& a, const DPoint& b, double left, double top, double right, double bottom,
                      double* t0, double* t1) {
  double lo = 0, hi = 1;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double p0[2] = {a.x, a.y};
  const double mins[2] = {left, top}, maxs[2] = {right, bottom};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (p0[k] < mins[k] || p0[k] > maxs[k]) return false;
      continue;
    }
    double ta = (mins[k] - p0[k]) / d[k], tb = (maxs[k] - p0[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    lo = std::max(lo, ta);
    hi = std::min(hi, tb);
  }
  *t0 = lo;
  *t1 = hi;
  return lo <= hi;
}

// Steps below this many keep every product of the line's arithmetic, at most 2 n^2 + n, below
// 2^61, so 64 bits hold them; longer lines (only possible with coordinates far outside any
// surface) take 128 bits. Both give the same pixels: the arithmetic is exact either way.
constexpr I64 kStepsFor64Bits = I64{1} << 30;

// draw_thin_line with its products computed in Wide.
template <typename Wide>
I64 thin_line_in(Surface& s, const PixelRect& clip, I64 x0, I64 y0, I64 x1, I64 y1, const Paint& paint,
                 const DashPattern& dash, I64 phase, DamageReport& damage) {
  const I64 dx = x1 - x0, dy = y1 - y0;
  const I64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const I64 n = std::max(adx, ady);  // steps; pixel n (the end point) is left out
  if (n == 0 || clip.empty() || paint.kind == Paint::Kind::None) return n;
  const bool x_major = adx >= ady;
  const I64 a = x_major ? ady : adx;
  const I64 maj0 = x_major ? x0 : y0, min0 = x_major ? y0 : x0;
  const I64 smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
  const I64 smin = (x_major ? dy : dx) < 0 ? -1 : 1;
  const I64 maj_lo = x_major ? clip.left : clip.top, maj_hi = (x_major ? clip.right : clip.bottom) - 1;
  const I64 min_lo = x_major ? clip.top : clip.left, min_hi = (x_major ? clip.bottom : clip.right) - 1;

  // Step i lights (maj0 + smaj i, min0 + smin m(i)) with m(i) = floor((2 i a + n) / 2n): the
  // nearest minor coordinate, ties going forward. m is monotone, from 0 to at most a, so the
  // clipped steps are one range, whose ends are solved for instead of walked to.
  const Wide two_n = Wide{2} * n, two_a = Wide{2} * a;
  auto m_of = [&](I64 i) { return static_cast<I64>((two_a * i + n) / two_n); };
  I64 i0 = 0, i1 = n - 1;
  if (smaj > 0) {
    i0 = std::max(i0, maj_lo - maj0);
    i1 = std::min(i1, maj_hi - maj0);
  } else {
    i0 = std::max(i0, maj0 - maj_hi);
    i1 = std::min(i1, maj0 - maj_lo);
  }
  if (i0 > i1) return n;
  const I64 m_lo = smin > 0 ? min_lo - min0 : min0 - min_hi;
  const I64 m_hi = smin > 0 ? min_hi - min0 : min0 - min_lo;
  if (m_of(i0) < m_lo) {
    // The first step with m(i) >= m_lo: 2 i a >= 2 n m_lo - n. Here 1 <= m_lo, and a step
    // exists only if m_lo <= a, which bounds the product.
    if (m_lo > a) return n;
    i0 = static_cast<I64>((two_n * m_lo - n + two_a - 1) / two_a);
  }
  if (i0 > i1) return n;
  if (m_of(i1) > m_hi) {
    // The last step with m(i) <= m_hi: 2 i a < 2 n (m_hi + 1) - n. No step has m below 0; here
    // m_hi < m(i1) <= a, which bounds the product.
    if (m_hi < 0) return n;
    i1 = static_cast<I64>((two_n * (m_hi + 1) - n + two_a - 1) / two_a) - 1;
  }
  if (i0 > i1 || m_of(i0) > m_hi || m_of(i1) < m_lo) return n;

  const Wide num = two_a * i0 + n;
  I64 m = static_cast<I64>(num / two_n);
  I64 rem = static_cast<I64>(num % two_n);
  const I64 step_rem = 2 * a, wrap = 2 * n;
  auto pixel = [&](I64 i, I64 mm) {
    const I64 maj = maj0 + smaj * i, mn = min0 + smin * mm;
    return x_major ? DPoint{static_cast<double>(maj), static_cast<double>(mn)}
                   : DPoint{static_cast<double>(mn), static_cast<double>(maj)};
  };
  const DPoint first = pixel(i0, m), last = pixel(i1, m_of(i1));
  damage.add({static_cast<I64>(std::min(first.x, last.x)), static_cast<I64>(std::min(first.y, last.y)),
              static_cast<I64>(std::max(first.x, last.x)) + 1, static_cast<I64>(std::max(first.y, last.y)) + 1});

  if (a == 0 && x_major && dash.solid()) {  // a horizontal run is one span
    const I64 xa = std::min(maj0 + smaj * i0, maj0 + smaj * i1), xb = std::max(maj0 + smaj * i0, maj0 + smaj * i1);
    fill_span_clipped(s, static_cast<int>(min0), static_cast<int>(xa), static_cast<int>(xb + 1), paint);
    return n;
  }
  if (dash.solid() && paint.kind == Paint::Kind::Solid) {
    // The common line: one offset into the pixels walks it, a step along the longer axis each
    // time and one along the shorter at each carry. Every offset written is a pixel in the clip.
    const std::ptrdiff_t stride = s.width();
    const std::ptrdiff_t along = x_major ? smaj : smaj * stride, across = x_major ? smin * stride : smin;
    ColorValue* const pixels = s.row(0);
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(first.y) * stride + static_cast<std::ptrdiff_t>(first.x);
    for (I64 i = i0; i <= i1; ++i) {
      pixels[at] = paint.color;
      at += along;
      rem += step_rem;
      if (rem >= wrap) {
        rem -= wrap;
        at += across;
      }
    }
    return n;
  }
  for (I64 i = i0; i <= i1; ++i) {
    const I64 maj = maj0 + smaj * i, mn = min0 + smin * m;
    if (dash.lit(phase + i)) {
      if (x_major) plot_clipped(s, static_cast<int>(maj), static_cast<int>(mn), paint);
      else plot_clipped(s, static_cast<int>(mn), static_cast<int>(maj), paint);
    }
    rem += step_rem;
    if (rem >= wrap) {
      rem -= wrap;
      ++m;
    }
  }
  return n;
}

}  // namespace

I64 draw_thin_line(Surface& s, const PixelRect& clip, I64 x0, I64 y0, I64 x1, I64 y1, const Paint& paint,
                   const DashPattern& dash, I64 phase, DamageReport& damage) {
  // Differences of 64-bit coordinates that come from ints plus an int origin cannot overflow.
  const I64 adx = x1 > x0 ? x1 - x0 : x0 - x1, ady = y1 > y0 ? y1 - y0 : y0 - y1;
  if (std::max(adx, ady) < kStepsFor64Bits) return thin_line_in<I64>(s, clip, x0, y0, x1, y1, paint, dash, phase, damage);
  return thin_line_in<I128>(s, clip, x0, y0, x1, y1, paint, dash, phase, damage);
}

void stroke_wide(Surface& s, const PixelRect& clip, const DPoint* pts, std::size_t n, bool closed, const Pen& pen,
                 DamageReport& damage) {
  const Paint paint = pen_paint(pen);
  if (paint.kind == Paint::Kind::None || clip.empty() || n < 2) return;
  const double hw = static_cast<double>(pen.width) / 2;
  const DashPattern dash = dash_pattern(pen);
  // Work only where strokes can reach the clip.
  const double margin = hw * kMitreLimit + 2;
  const double cl = clip.left - margin, ct = clip.top - margin, cr = clip.right + margin, cb = clip.bottom + margin;

  struct Seg {
    DPoint a, b;
    double ux, uy, len, start;  // unit direction, length, distance along the path at a
  };
  std::vector<Seg> segs;
  double along = 0;
  const std::size_t count = closed ? n : n - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const DPoint a = pts[i], b = pts[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!(len > 0) || !std::isfinite(len)) continue;
    segs.push_back({a, b, (b.x - a.x) / len, (b.y - a.y) / len, len, along});
    along += len;
  }

  for (const Seg& g : segs) {
    double t0, t1;
    if (!segment_range_in(g.a, g.b, cl, ct, cr, cb, &t0, &t1)) continue;
    const double nx = -g.uy * hw, ny = g.ux * hw;
    auto piece = [&](double d0, double d1) {  // distances from g.a
      const DPoint p{g.a.x + g.ux * d0, g.a.y + g.uy * d0}, q{g.a.x + g.ux * d1, g.a.y + g.uy * d1};
      fill_convex(s, clip, {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}},
                  paint, damage);
    };
    // A piece's corners are never moved to where the clip cuts it: the edges' arithmetic, and so
    // the rounding of which pixel centres they hold, must not depend on the clip, or a region
    // repainted under a small clip would not match the same region of a whole redraw. The clip
    // only chooses which pieces are drawn and, in fill_convex, which rows.
    const double d_from = t0 * g.len, d_to = t1 * g.len;
    if (dash.solid()) {
      piece(0.0, g.len);
      continue;
    }
    // Dashes that meet the visible part of the segment, in path distance, each drawn whole.
    const double period = static_cast<double>(dash.period());
    const double k_first = std::floor((g.start + d_from) / period);
    for (double k = k_first;; k += 1) {
      const double on0 = k * period - g.start, on1 = on0 + static_cast<double>(dash.on);
      if (on0 > d_to) break;
      const double a = std::max(on0, 0.0), b = std::min(on1, g.len);
      if (a < b && on1 > d_from) piece(a, b);
    }
  }

  // Mitre joins where consecutive segments meet, when the dash is on there.
  const std::size_t joins = closed ? segs.size() : (segs.empty() ? 0 : segs.size() - 1);
  for (std::size_t j = 0; j < joins; ++j) {
    const Seg& g = segs[j];
    const Seg& h = segs[(j + 1) % segs.size()];
    const DPoint v = g.b;
    if (v.x < cl || v.x > cr || v.y < ct || v.y > cb) continue;
    if (!dash.solid()) {
      const double at = g.start + g.len;
      const double m = std::fmod(at, static_cast<double>(dash.period()));
      if (!(m < static_cast<double>(dash.on))) continue;
    }
    const double cross = g.ux * h.uy - g.uy * h.ux;
    const double dot = g.ux * h.ux + g.uy * h.uy;
    if (std::fabs(cross) < 1e-12) continue;  // straight on, or doubling back: nothing to join
    const double side = cross > 0 ? -1 : 1;  // the outer side of the turn
    const DPoint oa{side * -g.uy * hw, side * g.ux * hw}, ob{side * -h.uy * hw, side * h.ux * hw};
    const double ratio = 1 / std::sqrt((1 + dot) / 2);
    if (ratio > kMitreLimit) {
      fill_convex(s, clip, {v, {v.x + oa.x, v.y + oa.y}, {v.x + ob.x, v.y + ob.y}}, paint, damage);
    } else {
      const DPoint mitre{v.x + (oa.x + ob.x) / (1 + dot), v.y + (oa.y + ob.y) / (1 + dot)};
      fill_convex(s, clip, {v, {v.x + oa.x, v.y + oa.y}, mitre, {v.x + ob.x, v.y + ob.y}}, paint, damage);
    }
  }
}

}  // namespace raster_detail

namespace {

// A path's figures: runs of segments that join end to start.
std::vector<std::vector<PixelPoint>> figures_of(const std::vector<PathSegment>& path) {
  std::vector<std::vector<PixelPoint>> figures;
  for (const PathSegment& seg : path) {
    if (figures.empty() || figures.back().back().x != seg.from.x || figures.back().back().y != seg.from.y)
      figures.push_back({seg.from});
    figures.back().push_back(seg.to);
  }
  return figures;
}

// The figure is `size` points from fig; a single segment needs no container of its own.
void stroke_figure(DrawContext& dc, const PixelRect& clip, const PixelPoint* fig, std::size_t size, bool closed,
                   DamageReport& damage) {
  const Paint paint = pen_paint(dc.pen);
  if (paint.kind == Paint::Kind::None || size < 2) return;
  if (thin_pen(dc.pen)) {
    const DashPattern dash = dash_pattern(dc.pen);
    I64 phase = 0;
    const std::size_t count = closed ? size : size - 1;
    for (std::size_t i = 0; i < count; ++i) {
      const PixelPoint& a = fig[i];
      const PixelPoint& b = fig[(i + 1) % size];
      phase += draw_thin_line(*dc.surface, clip, sx(dc, a.x), sy(dc, a.y), sx(dc, b.x), sy(dc, b.y), paint, dash,
                              phase, damage);
    }
    return;
  }
  std::vector<DPoint> pts;
  pts.reserve(size);
  for (std::size_t i = 0; i < size; ++i)
    pts.push_back({static_cast<double>(sx(dc, fig[i].x)) + 0.5, static_cast<double>(sy(dc, fig[i].y)) + 0.5});
  stroke_wide(*dc.surface, clip, pts.data(), pts.size(), closed, dc.pen, damage);
}

}  // namespace

void move_to(DrawContext& dc, int x, int y, PixelPoint* previous) {
  if (previous != nullptr) *previous = dc.current;
  dc.current = {x, y};
}

void line_to(DrawContext& dc, int x, int y) {
  const PixelPoint from = dc.current;
  dc.current = {x, y};
  if (dc.path_open) {
    dc.path.push_back({from, {x, y}});
    return;
  }
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  DamageReport damage(dc.damage, clip);
  const PixelPoint segment[2] = {from, {x, y}};
  stroke_figure(dc, clip, segment, 2, false, damage);
}

void begin_path(DrawContext& dc) {
  dc.path.clear();
  dc.path_open = true;
  dc.path_closed = false;
}

void end_path(DrawContext& dc) {
  if (!dc.path_open) return;
  dc.path_open = false;
  dc.path_closed = true;
}

bool stroke_path(DrawContext& dc) {
  if (!dc.path_closed) return false;
  const PixelRect clip = effective_clip(dc);
  if (!clip.empty()) {
    DamageReport damage(dc.damage, clip);
    for (const auto& fig : figures_of(dc.path)) stroke_figure(dc, clip, fig.data(), fig.size(), false, damage);
  }
  dc.path.clear();
  dc.path_closed = false;
  return true;
}

bool stroke_and_fill_path(DrawContext& dc) {
  if (!dc.path_closed) return false;
  const PixelRect clip = effective_clip(dc);
  if (!clip.empty()) {
    DamageReport damage(dc.damage, clip);
    const auto figures = figures_of(dc.path);
    // Vertices are lattice points here, so a filled figure leaves out its right and bottom
    // edges like every other filled shape.
    std::vector<std::vector<DPoint>> contours;
    for (const auto& fig : figures) {
      std::vector<DPoint> c;
      for (const PixelPoint& p : fig) c.push_back({static_cast<double>(sx(dc, p.x)), static_cast<double>(sy(dc, p.y))});
      contours.push_back(std::move(c));
    }
    fill_contours(*dc.surface, clip, contours, dc.poly_fill_mode == PolyFillMode::Winding,
                  brush_paint(dc.brush, dc.text_color, dc.background_color), damage);
    for (const auto& fig : figures) stroke_figure(dc, clip, fig.data(), fig.size(), true, damage);
  }
  dc.path.clear();
  dc.path_closed = false;
  return true;
}

}  // namespace platform
