// Text: glyph coverage blended in the text colour, anchored by the alignment flags, with the
// cell's background and the font's underline and strike-out.
#include <cstdint>

#include "platform/raster/raster.h"
#include "platform/raster/raster_internal.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"

namespace platform {

using namespace raster_detail;

namespace {

// c of 255 gives the text colour, 0 leaves what was there.
inline ColorValue blend(ColorValue over, ColorValue under, unsigned c) {
  // The weights c and k add up to 255, so a mixed channel stays within 0..255 and cannot spill
  // into its neighbour.
  const unsigned k = 255 - c;
  auto mix = [&](int shift) {
    const unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value instead of down: a = 255 over b = 0 at c = 128 gives
    // (32640 + 127) / 255 = 128.
    return ((a * c + b * k + 127) / 255) << shift;
  };
  return mix(0) | mix(8) | mix(16);
}

// The caller must have cut visible to both the glyph's box and the surface, because no index is
// checked here; left and top are the uncut box's corner, which keeps a partly hidden glyph reading
// the right coverage cells.
void draw_glyph_clipped(Surface& s, const PixelRect& visible, I64 left, I64 top, const Glyph& g, ColorValue color) {
  for (int y = visible.top; y < visible.bottom; ++y) {
    const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(y - top) * g.width;
    ColorValue* row = s.row(y);
    for (int x = visible.left; x < visible.right; ++x) {
      const unsigned c = cov[x - left];
      if (c == 0) continue;
      row[x] = c == 255 ? color : blend(color, row[x], c);
    }
  }
}

// Where text_out puts a run of text: its cell and baseline, in 64 bits.
struct TextLayout {
  I64 left = 0, cell_top = 0, cell_bottom = 0, baseline = 0, width = 0;
};

// With ascent 12, descent 4 and y = 100, baseline alignment puts the cell at 88..104 with its
// baseline at 100, bottom alignment gives 84..100 and 96, and otherwise it is 100..116 and 112.
TextLayout layout_text(const Font& font, I64 x, I64 y, int text_align, const char* text, int length) {
  const FontMetrics& m = font.metrics();
  TextLayout l;
  l.left = x;
  l.cell_top = y;
  // The whole mask is compared, and before the bottom test, so a baseline value that shares bits
  // with the bottom flag is not taken for it.
  if ((text_align & TEXT_ALIGN_BASELINE) == TEXT_ALIGN_BASELINE) l.cell_top -= m.ascent;
  else if (text_align & TEXT_ALIGN_BOTTOM) l.cell_top -= I64{m.ascent} + m.descent;
  l.cell_bottom = l.cell_top + m.ascent + m.descent;
  l.baseline = l.cell_top + m.ascent;
  CharacterReader characters(text, length);
  // The same advances move the pen in the drawing loops, so the background and the lines end
  // exactly where the pen does.
  for (char32_t c = 0; characters.next(&c);) l.width += font.advance_of(c);
  return l;
}

WideRect underline_of(const TextLayout& l, const FontMetrics& m) {
  return {l.left, l.baseline + m.underline_position, l.left + l.width,
          l.baseline + m.underline_position + m.underline_thickness};
}

// The position counts upwards from the baseline: baseline 112, position 4 and thickness 1 fill row
// 108 alone, as bottom edges are exclusive.
WideRect strike_out_of(const TextLayout& l, const FontMetrics& m) {
  return {l.left, l.baseline - m.strike_out_position, l.left + l.width,
          l.baseline - m.strike_out_position + m.strike_out_thickness};
}

// A glyph's top is measured upwards, hence the subtraction: baseline 112 with top 9 and height 9
// covers rows 103 to 111.
WideRect glyph_box(const TextLayout& l, I64 pen_x, const Glyph& g) {
  const I64 gl = pen_x + g.left, gt = l.baseline - g.top;
  return {gl, gt, gl + g.width, gt + g.height};
}

// An empty side is ignored rather than merged, otherwise a zero rectangle would stretch the result
// to the origin.
WideRect wide_union(const WideRect& a, const WideRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// Repeats the geometry of text_out without a clip or any drawing, so a change to what one of them
// covers must be made in the other too.
PixelRect text_extent(const Font* font_or_null, int x, int y, int text_align, BackgroundMode mode, const char* text,
                      int length) {
  if (text == nullptr || length <= 0) return {};
  const Font& font = font_or_null != nullptr ? *font_or_null : system_font();
  const FontMetrics& m = font.metrics();
  const TextLayout l = layout_text(font, x, y, text_align, text, length);
  WideRect ink{};
  if (mode == BackgroundMode::Opaque) ink = {l.left, l.cell_top, l.left + l.width, l.cell_bottom};
  I64 pen_x = l.left;
  CharacterReader characters(text, length);
  for (char32_t code = 0; characters.next(&code);) {
    const Glyph& g = font.glyph_of(code);
    // A blank such as a space adds no ink of its own but still moves the pen.
    if (g.width > 0 && g.height > 0) ink = wide_union(ink, glyph_box(l, pen_x, g));
    pen_x += font.advance_of(code);
  }
  if (font.underline()) ink = wide_union(ink, underline_of(l, m));
  if (font.strike_out()) ink = wide_union(ink, strike_out_of(l, m));
  // Clamped to ints: what lies beyond them lies beyond every surface too.
  return clip_wide(ink, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
}

void text_out(DrawContext& dc, int x, int y, const char* text, int length) {
  if (text == nullptr || length <= 0) return;
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  const Font& font = dc.font != nullptr ? *dc.font : system_font();
  const FontMetrics& m = font.metrics();
  const TextLayout l = layout_text(font, sx(dc, x), sy(dc, y), dc.text_align, text, length);
  const WideRect cell{l.left, l.cell_top, l.left + l.width, l.cell_bottom};

  DamageReport damage(dc.damage, clip);
  Surface& s = *dc.surface;
  // The background has to be filled before the glyphs, since blend reads the pixels already there
  // for partly covered edges.
  if (dc.background_mode == BackgroundMode::Opaque) {
    Paint bg;
    bg.kind = Paint::Kind::Solid;
    bg.color = dc.background_color;
    damage.add(cell);
    fill_rect_clipped(s, clip_wide(cell, clip), bg);
  }

  I64 pen_x = l.left;
  CharacterReader characters(text, length);
  for (char32_t code = 0; characters.next(&code);) {
    // The margin leaves room for glyphs that reach left of their pen: with clip.right 200, maximum
    // width 20 and height 16, the loop stops at pen 236. Leaving early does not shorten the lines
    // below, which use the width already laid out.
    if (pen_x >= clip.right + I64{m.max_char_width} + m.height) break;  // nothing further can show
    const Glyph& g = font.glyph_of(code);
    const WideRect box = glyph_box(l, pen_x, g);
    const PixelRect visible = clip_wide(box, clip);
    // Coverage must hold the full width times height before draw_glyph_clipped indexes it.
    if (!visible.empty() && g.coverage.size() >= static_cast<std::size_t>(g.width) * g.height) {
      damage.add(box);
      draw_glyph_clipped(s, visible, box.left, box.top, g, dc.text_color);
    }
    pen_x += font.advance_of(code);
  }

  Paint ink;
  ink.kind = Paint::Kind::Solid;
  ink.color = dc.text_color;
  // Drawn after the glyphs and across the full advance width, so the line also runs under spaces.
  if (font.underline()) {
    const WideRect line = underline_of(l, m);
    damage.add(line);
    fill_rect_clipped(s, clip_wide(line, clip), ink);
  }
  if (font.strike_out()) {
    const WideRect line = strike_out_of(l, m);
    damage.add(line);
    fill_rect_clipped(s, clip_wide(line, clip), ink);
  }
}

}  // namespace platform
