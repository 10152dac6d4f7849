// The controls' shared look, drawn with the raster primitives.
#include "platform/window/controls/look.h"

#include <algorithm>

#include "platform/raster/raster.h"
#include "platform/text/font.h"

namespace platform::look {

// Paints bevels, focus outlines, arrows and captions straight into a caller's DrawContext. The
// shapes all reduce to solid fill_rect calls on half-open rectangles, where right and bottom lie
// one past the last pixel. Bevels are nested one-pixel rings, and captions are measured and drawn
// with the same system font so that widths match. Nothing is kept between calls, and the context
// fields that text drawing changes are put back afterwards.
void fill(DrawContext& dc, const PixelRect& rect, ColorValue color) {
  fill_rect(dc, rect, Brush{BrushStyle::Solid, color, {}});
}

namespace {

// Top and left edges in one colour, bottom and right edges in another, one pixel wide.
void frame(DrawContext& dc, const PixelRect& r, ColorValue top_left, ColorValue bottom_right) {
  // The bottom and right strips span full length and come last, so they own the top-right and
  // bottom-left corners.
  if (r.empty()) return;
  fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
  fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

// There is no clamping: a rectangle one pixel wide comes back with right less than left.
PixelRect inset(const PixelRect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

void draw_raised(DrawContext& dc, const PixelRect& rect) {
  frame(dc, rect, kLight, kDark);
  frame(dc, inset(rect, 1), kFace, kShadow);
}

// Covers the same two rings as draw_raised, so either look fully overpaints the other.
void draw_pressed(DrawContext& dc, const PixelRect& rect) {
  frame(dc, rect, kDark, kDark);
  frame(dc, inset(rect, 1), kShadow, kShadow);
}

void draw_flat(DrawContext& dc, const PixelRect& rect) { frame(dc, rect, kShadow, kShadow); }

void draw_focus_rect(DrawContext& dc, const PixelRect& r) {
  if (r.empty()) return;
  const Brush dot{BrushStyle::Solid, kDark, {}};
  // Walk the outline once, clockwise, so the dots stay evenly spaced round the corners.
  int step = 0;
  auto put = [&](int x, int y) {
    if (step++ % 2 == 0) fill_rect(dc, {x, y, x + 1, y + 1}, dot);
  };
  // Each side skips corners already visited. A 4 by 3 rectangle takes 4 + 2 + 3 + 1 = 10 steps and
  // gets 5 dots.
  for (int x = r.left; x < r.right; ++x) put(x, r.top);
  for (int y = r.top + 1; y < r.bottom; ++y) put(r.right - 1, y);
  // With a single row, the bottom edge is the top edge, already walked.
  if (r.bottom - 1 > r.top) {
    for (int x = r.right - 2; x >= r.left; --x) put(x, r.bottom - 1);
  }
  if (r.right - 1 > r.left) {
    for (int y = r.bottom - 2; y > r.top; --y) put(r.left, y);
  }
}

void draw_arrow(DrawContext& dc, const PixelRect& box, Direction direction, ColorValue color) {
  const int side = std::min(box.width(), box.height());
  // A 16 by 16 box gives half = 4, so a Left arrow fills columns 6 to 9 with heights 1, 3, 5 and
  // 7. The minimum of 1 keeps a dot in boxes under 4 pixels.
  const int half = std::max(1, side / 4);  // the triangle is 2*half-1 across its base, half deep
  const int cx = box.left + box.width() / 2;
  const int cy = box.top + box.height() / 2;
  const Brush brush{BrushStyle::Solid, color, {}};
  for (int i = 0; i < half; ++i) {
    // Row i counts from the tip: it is 2*i+1 pixels across.
    const int depth = i - half / 2;
    switch (direction) {
      case Direction::Left:
        fill_rect(dc, {cx + depth, cy - i, cx + depth + 1, cy + i + 1}, brush);
        break;
      case Direction::Right:
        // Negating depth mirrors the triangle, putting the tip at the far end.
        fill_rect(dc, {cx - depth, cy - i, cx - depth + 1, cy + i + 1}, brush);
        break;
      case Direction::Up:
        fill_rect(dc, {cx - i, cy + depth, cx + i + 1, cy + depth + 1}, brush);
        break;
      case Direction::Down:
        fill_rect(dc, {cx - i, cy - depth, cx + i + 1, cy - depth + 1}, brush);
        break;
    }
  }
}

int text_width(std::string_view text) {
  const Font& font = system_font();
  int width = 0;
  // Without the cast, bytes above 127 would turn negative where char is signed.
  for (char c : text) width += font.advance(static_cast<unsigned char>(c));
  return width;
}

int text_height() { return system_font().metrics().height; }

void draw_text(DrawContext& dc, int x, int y, std::string_view text, ColorValue color) {
  if (text.empty()) return;
  // Callers keep their own settings, so any exit added below must also restore these four fields.
  const ColorValue saved_color = dc.text_color;
  const BackgroundMode saved_mode = dc.background_mode;
  const int saved_align = dc.text_align;
  const Font* saved_font = dc.font;
  dc.text_color = color;
  dc.background_mode = BackgroundMode::Transparent;
  dc.text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
  dc.font = &system_font();
  text_out(dc, x, y, text.data(), static_cast<int>(text.size()));
  dc.text_color = saved_color;
  dc.background_mode = saved_mode;
  dc.text_align = saved_align;
  dc.font = saved_font;
}

}  // namespace platform::look
