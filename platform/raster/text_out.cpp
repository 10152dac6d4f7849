// Text: glyph coverage blended in the text colour, anchored by the alignment flags, with the
// cell's background and the font's underline and strike-out.
#include "platform/raster/raster.h"
#include "platform/raster/raster_internal.h"
#include "platform/text/font.h"

namespace platform {

using namespace raster_detail;

namespace {

// c of 255 gives the text colour, 0 leaves what was there.
inline ColorValue blend(ColorValue over, ColorValue under, unsigned c) {
  const unsigned k = 255 - c;
  auto mix = [&](int shift) {
    const unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    return ((a * c + b * k + 127) / 255) << shift;
  };
  return mix(0) | mix(8) | mix(16);
}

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

}  // namespace

void text_out(DrawContext& dc, int x, int y, const char* text, int length) {
  if (text == nullptr || length <= 0) return;
  const PixelRect clip = effective_clip(dc);
  if (clip.empty()) return;
  const Font& font = dc.font != nullptr ? *dc.font : system_font();
  const FontMetrics& m = font.metrics();

  const I64 left = sx(dc, x);
  I64 cell_top = sy(dc, y);
  if ((dc.text_align & TEXT_ALIGN_BASELINE) == TEXT_ALIGN_BASELINE) cell_top -= m.ascent;
  else if (dc.text_align & TEXT_ALIGN_BOTTOM) cell_top -= I64{m.ascent} + m.descent;
  const I64 cell_bottom = cell_top + m.ascent + m.descent;
  const I64 baseline = cell_top + m.ascent;
  I64 width = 0;
  for (int i = 0; i < length; ++i) width += font.advance(static_cast<unsigned char>(text[i]));
  const WideRect cell{left, cell_top, left + width, cell_bottom};

  DamageReport damage(dc.damage, clip);
  Surface& s = *dc.surface;
  if (dc.background_mode == BackgroundMode::Opaque) {
    Paint bg;
    bg.kind = Paint::Kind::Solid;
    bg.color = dc.background_color;
    damage.add(cell);
    fill_rect_clipped(s, clip_wide(cell, clip), bg);
  }

  I64 pen_x = left;
  for (int i = 0; i < length; ++i) {
    const unsigned char code = static_cast<unsigned char>(text[i]);
    if (pen_x >= clip.right + I64{m.max_char_width} + m.height) break;  // nothing further can show
    const Glyph& g = font.glyph(code);
    const I64 gl = pen_x + g.left, gt = baseline - g.top;
    const WideRect box{gl, gt, gl + g.width, gt + g.height};
    const PixelRect visible = clip_wide(box, clip);
    if (!visible.empty() && g.coverage.size() >= static_cast<std::size_t>(g.width) * g.height) {
      damage.add(box);
      draw_glyph_clipped(s, visible, gl, gt, g, dc.text_color);
    }
    pen_x += font.advance(code);
  }

  Paint ink;
  ink.kind = Paint::Kind::Solid;
  ink.color = dc.text_color;
  if (font.underline()) {
    const WideRect line{left, baseline + m.underline_position, left + width,
                        baseline + m.underline_position + m.underline_thickness};
    damage.add(line);
    fill_rect_clipped(s, clip_wide(line, clip), ink);
  }
  if (font.strike_out()) {
    const WideRect line{left, baseline - m.strike_out_position, left + width,
                        baseline - m.strike_out_position + m.strike_out_thickness};
    damage.add(line);
    fill_rect_clipped(s, clip_wide(line, clip), ink);
  }
}

}  // namespace platform
