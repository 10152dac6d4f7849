// The hot loops every primitive ends in: solid and pattern row fills, and paint resolution.
#include <cstring>

#include "platform/raster/raster_internal.h"

#include <cwchar>

namespace platform::raster_detail {

PixelRect effective_clip(const DrawContext& dc) {
  if (dc.surface == nullptr) return {};
  return intersect_rects(dc.clip, dc.surface->bounds());
}

Paint brush_paint(const Brush& brush, ColorValue text_color, ColorValue background_color) {
  Paint p;
  switch (brush.style) {
    case BrushStyle::Null:
      break;
    case BrushStyle::Solid:
      p.kind = Paint::Kind::Solid;
      p.color = brush.color;
      break;
    case BrushStyle::Pattern8x8:
      p.kind = Paint::Kind::Pattern;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          p.tile[y][x] = ((brush.pattern[y] >> (7 - x)) & 1) ? background_color : text_color;
      break;
  }
  return p;
}

Paint pen_paint(const Pen& pen) {
  Paint p;
  if (pen.dash != PenDash::Null) {
    p.kind = Paint::Kind::Solid;
    p.color = pen.color;
  }
  return p;
}

DashPattern dash_pattern(const Pen& pen) {
  const I64 scale = pen.width <= 1 ? 1 : std::max<I64>(1, pen.width / 2);
  switch (pen.dash) {
    case PenDash::Dash:
      return {8 * scale, 8 * scale};
    case PenDash::Dot:
      return {2 * scale, 2 * scale};
    default:
      return {};
  }
}

namespace {

// The C library's wide-character fill is a 32-bit fill, tuned for the running processor
// (wchar_t is 32 bits on every platform we build for).
static_assert(sizeof(wchar_t) == sizeof(ColorValue));
inline void fill_solid(ColorValue* p, std::size_t n, ColorValue c) {
  if (n < 16) {
    for (std::size_t i = 0; i < n; ++i) p[i] = c;
    return;
  }
  std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), n);
}

// A pattern row repeats every 8 pixels: lay out 8 + 8 colours starting at the span's phase and
// copy 8 at a time.
inline void fill_pattern(ColorValue* p, int x0, int n, const ColorValue* tile_row) {
  ColorValue run[16];
  for (int i = 0; i < 16; ++i) run[i] = tile_row[(x0 + i) & 7];
  int i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(p + i, run, sizeof(ColorValue) * 8);
  for (; i < n; ++i) p[i] = run[i & 7];
}

}  // namespace

void fill_span_clipped(Surface& s, int y, int x0, int x1, const Paint& paint) {
  ColorValue* row = s.row(y) + x0;
  switch (paint.kind) {
    case Paint::Kind::None:
      return;
    case Paint::Kind::Solid:
      fill_solid(row, static_cast<std::size_t>(x1 - x0), paint.color);
      return;
    case Paint::Kind::Pattern:
      fill_pattern(row, x0, x1 - x0, paint.tile[y & 7]);
      return;
  }
}

void fill_rect_clipped(Surface& s, const PixelRect& r, const Paint& paint) {
  if (paint.kind == Paint::Kind::None || r.empty()) return;
  // Whole rows of a surface are contiguous: one fill covers them all.
  if (paint.kind == Paint::Kind::Solid && r.left == 0 && r.right == s.width()) {
    fill_solid(s.row(r.top), static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()), paint.color);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) fill_span_clipped(s, y, r.left, r.right, paint);
}

}  // namespace platform::raster_detail
