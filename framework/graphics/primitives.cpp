// The drawing primitives: each sets up its pen, brush or text state from the GC, then draws
// within the GC's clip rectangles.
#include "framework/graphics/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/graphics/gc_clip.h"
#include "platform/raster/clamp_int.h"
#include "platform/raster/raster.h"

namespace {

using platform::clamp_int;

constexpr double kPi = 3.1415926535;
constexpr double kFullTurn = 23040.0;  // 360 degrees in 1/64 degree

// The far edge of a box that covers x .. x+extent: one past x+extent, without int overflow.
int far_edge(int x, int extent) { return clamp_int(std::int64_t{x} + extent + 1); }

platform::DrawContext* context_of(Drawable* dest, GC* gc) {
  if (dest == nullptr || gc == nullptr) return nullptr;
  return dest->drawContext();
}

platform::PenDash dash_of(int penStyle) {
  switch (penStyle & PS_STYLE_MASK) {
    case PS_DASH: return platform::PenDash::Dash;
    case PS_DOT: return platform::PenDash::Dot;
    case PS_NULL: return platform::PenDash::Null;
    // Solid, and any dash style the platform has no pattern for (line style 9 passes -1).
    default: return platform::PenDash::Solid;
  }
}

platform::Brush brush_of(const BrushRecord& record) {
  platform::Brush brush;
  brush.color = record.color;
  brush.pattern = record.pattern;
  switch (record.style) {
    case BS_PATTERN8X8: brush.style = platform::BrushStyle::Pattern8x8; break;
    case BS_NULL: brush.style = platform::BrushStyle::Null; break;
    default: brush.style = platform::BrushStyle::Solid; break;
  }
  return brush;
}

// A fresh pen from the GC replaces whatever pen the context held.
void select_pen(platform::DrawContext& dc, const GC& gc) {
  dc.pen.dash = dash_of(gc.penStyle);
  dc.pen.width = std::max(gc.penWidth, 0);
  dc.pen.color = gc.penBrush.color;
  dc.background_color = gc.background;
}

// Pattern brushes paint their 0 bits in the text colour and their 1 bits in the background.
void select_fill(platform::DrawContext& dc, const GC& gc) {
  dc.background_color = gc.background;
  dc.text_color = gc.foreground;
  dc.brush = brush_of(gc.fillBrush);
}

// Draws with a null brush (outline only) and puts the brush back afterwards.
class NullBrush {
 public:
  explicit NullBrush(platform::DrawContext& dc) : dc_(dc), saved_(dc.brush) {
    dc_.brush.style = platform::BrushStyle::Null;
  }
  ~NullBrush() { dc_.brush = saved_; }

 private:
  platform::DrawContext& dc_;
  platform::Brush saved_;
};

// Draws with a null pen (interior only) and puts the pen back afterwards.
class NullPen {
 public:
  explicit NullPen(platform::DrawContext& dc) : dc_(dc), saved_(dc.pen) {
    dc_.pen.dash = platform::PenDash::Null;
  }
  ~NullPen() { dc_.pen = saved_; }

 private:
  platform::DrawContext& dc_;
  platform::Pen saved_;
};

// Records p[0..n-1] as a path; false when there is nothing to build.
bool build_path(platform::DrawContext& dc, const PixelPoint* points, int n, int mode) {
  if (n <= 0 || points == nullptr) return false;
  platform::move_to(dc, points[0].x, points[0].y);
  platform::begin_path(dc);
  if (mode == COORD_ABSOLUTE) {
    for (int i = 1; i < n; ++i) platform::line_to(dc, points[i].x, points[i].y);
  } else if (mode == COORD_RELATIVE) {
    int x = points[0].x;
    int y = points[0].y;
    for (int i = 1; i < n; ++i) {
      x = clamp_int(std::int64_t{x} + points[i].x);
      y = clamp_int(std::int64_t{y} + points[i].y);
      platform::line_to(dc, x, y);
    }
  }
  platform::end_path(dc);
  return true;
}

void pie(platform::DrawContext& dc, int x, int y, int width, int height, int angle, int extent) {
  const int r = std::max(width, height);
  const double theta1 = angle / kFullTurn * 2.0 * kPi;
  const double theta2 = theta1 + extent / kFullTurn * 2.0 * kPi;
  const int cx = clamp_int(std::int64_t{x} + width / 2);
  const int cy = clamp_int(std::int64_t{y} + height / 2);
  // |cos| and |sin| are at most 1, so each product lies within +-r and truncates to an int.
  const auto along = [r](double v) { return static_cast<std::int64_t>(std::trunc(v * r)); };
  const int start_x = clamp_int(cx + along(std::cos(theta1)));
  const int start_y = clamp_int(cy - along(std::sin(theta1)));
  const int end_x = clamp_int(cx + along(std::cos(theta2)));
  const int end_y = clamp_int(cy - along(std::sin(theta2)));
  platform::draw_pie(dc, x, y, far_edge(x, width), far_edge(y, height), start_x, start_y, end_x, end_y);
}

// The box of columns cx-r .. cx+r-1 and rows cy-r .. cy+r-1.
void circle(platform::DrawContext& dc, int cx, int cy, int r) {
  platform::draw_ellipse(dc, clamp_int(std::int64_t{cx} - r), clamp_int(std::int64_t{cy} - r),
                         clamp_int(std::int64_t{cx} + r), clamp_int(std::int64_t{cy} + r));
}

}  // namespace

// Every primitive below sets up its pen, brush or text state from the GC once and then draws
// through the GC's clip rectangles: the clip is decided here, in one place, and the raster
// draws within it.

void drawRectangle(Drawable* dest, GC* gc, int x, int y, int width, int height) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_pen(*dc, *gc);
  NullBrush null_brush(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    platform::draw_rectangle(c, x, y, far_edge(x, width), far_edge(y, height));
  });
}

void fillRectangle(Drawable* dest, GC* gc, int x, int y, int width, int height) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_fill(*dc, *gc);
  const platform::Brush brush = brush_of(gc->fillBrush);
  const platform::PixelRect rect{x, y, far_edge(x, width), far_edge(y, height)};
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { platform::fill_rect(c, rect, brush); });
}

void drawLine(Drawable* dest, GC* gc, int x1, int y1, int x2, int y2) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_pen(*dc, *gc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    platform::move_to(c, x1, y1);
    platform::line_to(c, x2, y2);
  });
  // The line ends at its far point even where the clip left nothing to draw.
  platform::move_to(*dc, x2, y2);
}

int drawLines(Drawable* dest, GC* gc, const PixelPoint* points, int n, int mode) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return 0;
  select_pen(*dc, *gc);
  if (n <= 0 || points == nullptr) return 0;
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    if (build_path(c, points, n, mode)) platform::stroke_path(c);
  });
  return 1;
}

int fillPolygon(Drawable* dest, GC* gc, const PixelPoint* points, int n, int shape, int mode) {
  (void)shape;
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return 0;
  select_fill(*dc, *gc);
  NullPen null_pen(*dc);
  if (n <= 0 || points == nullptr) return 0;
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    if (build_path(c, points, n, mode)) platform::stroke_and_fill_path(c);
  });
  return 1;
}

void drawEllipse(Drawable* dest, GC* gc, int x, int y, int width, int height) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_pen(*dc, *gc);
  NullBrush null_brush(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    platform::draw_ellipse(c, x, y, far_edge(x, width), far_edge(y, height));
  });
}

void fillEllipse(Drawable* dest, GC* gc, int x, int y, int width, int height) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_fill(*dc, *gc);
  NullPen null_pen(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) {
    platform::draw_ellipse(c, x, y, far_edge(x, width), far_edge(y, height));
  });
}

void drawPie(Drawable* dest, GC* gc, int x, int y, int width, int height, int angle, int extent) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_pen(*dc, *gc);
  NullBrush null_brush(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { pie(c, x, y, width, height, angle, extent); });
}

void fillPie(Drawable* dest, GC* gc, int x, int y, int width, int height, int angle, int extent) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_fill(*dc, *gc);
  NullPen null_pen(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { pie(c, x, y, width, height, angle, extent); });
}

void drawString(Drawable* dest, GC* gc, int x, int y, const char* text, int length) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  dc->text_color = gc->foreground;
  dc->font = gc->font;
  const platform::BackgroundMode saved_mode = dc->background_mode;
  const int saved_align = dc->text_align;
  dc->background_mode = platform::BackgroundMode::Transparent;
  dc->text_align = platform::TEXT_ALIGN_BOTTOM | platform::TEXT_ALIGN_LEFT;
  if (text != nullptr && length > 0) {
    draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { platform::text_out(c, x, y, text, length); });
  }
  dc->background_mode = saved_mode;
  dc->text_align = saved_align;
}

void drawCircle(Drawable* dest, GC* gc, int cx, int cy, int r) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_pen(*dc, *gc);
  NullBrush null_brush(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { circle(c, cx, cy, r); });
}

void fillCircle(Drawable* dest, GC* gc, int cx, int cy, int r) {
  platform::DrawContext* dc = context_of(dest, gc);
  if (dc == nullptr) return;
  select_fill(*dc, *gc);
  NullPen null_pen(*dc);
  draw_through_gc_clip(*dc, *gc, [&](platform::DrawContext& c) { circle(c, cx, cy, r); });
}
