// Pixel metrics from the font's design tables: ascent, descent, leading, widths, line positions.
#include "platform/text/font_metrics.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform::text_detail {
namespace {

// Design units to whole pixels, rounding halves away from zero.
int to_pixels(long units, int em, int units_per_em) {
  // The product is taken in 64 bits, so a large design value times a large em cannot overflow
  // before the division.
  const std::int64_t num = static_cast<std::int64_t>(units) * em;
  // A face that reports no em size is treated as having 2048 units, which also keeps the divisor
  // from being zero.
  const std::int64_t den = units_per_em > 0 ? units_per_em : 2048;
  const std::int64_t half = den / 2;
  // Integer division truncates toward zero, so a negative value is negated, rounded and negated
  // back. At em 16 and 2048 units, 64 gives (1024 + 1024) / 2048 = 1 and -64 gives -1; adding the
  // half directly to -1024 would give 0.
  return static_cast<int>(num >= 0 ? (num + half) / den : -((-num + half) / den));
}

// Vertical design metrics: the Windows-style ascent and descent (which cover every glyph),
// and the line gap beyond them.
struct VerticalUnits {
  long ascent = 0;
  long descent = 0;
  long external = 0;
};

VerticalUnits vertical_units(FT_Face face) {
  VerticalUnits v;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // FreeType marks a missing OS/2 table with version 0xFFFF. A table whose two values are both
  // zero is passed over too, so the line height does not collapse.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    v.ascent = os2->usWinAscent;
    v.descent = os2->usWinDescent;
  } else if (hhea) {
    v.ascent = hhea->Ascender;
    // This table's descender is negative below the baseline; negating it matches the positive-down
    // usWinDescent.
    v.descent = -hhea->Descender;
  } else {
    v.ascent = face->ascender;
    v.descent = -face->descender;
  }
  if (hhea) {
    const long hhea_span = hhea->Ascender - hhea->Descender;
    // Only the part of the line gap that the chosen ascent and descent have not already used up
    // remains. With an hhea span of 2000 and a gap of 200, a span of 2100 leaves 100 and one of
    // 2300 leaves 0.
    v.external = std::max(0L, hhea->Line_Gap - ((v.ascent + v.descent) - hhea_span));
  }
  return v;
}

}  // namespace

FT_UInt latin1_glyph_index(FT_Face face, unsigned char code) {
  if (code < 32) return 0;
  if (face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE) {
    return FT_Get_Char_Index(face, code);
  }
  // Symbol fonts map their characters at U+F000 + code.
  FT_UInt index = FT_Get_Char_Index(face, code);
  return index ? index : FT_Get_Char_Index(face, 0xF000u + code);
}

int glyph_advance(FT_Face face, FT_UInt index, int em, int bold_extra) {
  FT_Fixed units = 0;
  // FT_LOAD_NO_SCALE yields the advance in font units, as to_pixels expects. A glyph that fails
  // counts as zero wide, though bold_extra is still added.
  if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
  return std::max(0, to_pixels(units, em, face->units_per_EM)) + bold_extra;
}

MeasuredFace measure_face(FT_Face face, int em, int bold_extra) {
  MeasuredFace m;
  const int upem = face->units_per_EM;
  const VerticalUnits v = vertical_units(face);
  FontMetrics& fm = m.metrics;
  fm.ascent = std::max(0, to_pixels(v.ascent, em, upem));
  fm.descent = std::max(0, to_pixels(v.descent, em, upem));
  // Summing the rounded parts keeps height equal to ascent + descent exactly; rounding the
  // unrounded sum could differ by a pixel.
  fm.height = fm.ascent + fm.descent;
  fm.internal_leading = std::max(0, fm.height - em);
  fm.external_leading = to_pixels(v.external, em, upem);

  for (int code = 0; code < 256; ++code) {
    const FT_UInt index = latin1_glyph_index(face, static_cast<unsigned char>(code));
    FT_Fixed units = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
    m.glyph_index[code] = index;
    m.advances[code] = std::max(0, to_pixels(units, em, upem)) + bold_extra;
  }
  // The maximum covers the 256 codes measured here, so a glyph beyond Latin-1 may be wider.
  fm.max_char_width = *std::max_element(m.advances.begin(), m.advances.end());

  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
    fm.average_char_width = to_pixels(os2->xAvgCharWidth, em, upem) + bold_extra;
  } else {
    // These advances already contain bold_extra, so unlike the table's average it is not added
    // again. Codes showing the default glyph are left out.
    long sum = 0;
    int count = 0;
    for (int code = 32; code < 127; ++code) {
      if (m.glyph_index[code] == 0) continue;
      sum += m.advances[code];
      ++count;
    }
    fm.average_char_width = count ? static_cast<int>((sum + count / 2) / count) : fm.max_char_width;
  }

  // Underline: FreeType gives the top edge of the stroke (negative below the baseline).
  long ul_thick = face->underline_thickness > 0 ? face->underline_thickness : upem / 14;
  long ul_top = face->underline_position != 0 ? -face->underline_position : upem / 10;
  fm.underline_thickness = std::max(1, to_pixels(ul_thick, em, upem));
  fm.underline_position = std::max(0, to_pixels(ul_top, em, upem));
  // An underline reaching below the descent is thinned if need be, then moved up. With descent 3,
  // position 2 and thickness 2 it becomes position 1, thickness 2. With descent 0 it still keeps
  // one pixel.
  if (fm.underline_position + fm.underline_thickness > fm.descent) {
    fm.underline_thickness = std::max(1, std::min(fm.underline_thickness, fm.descent));
    fm.underline_position = std::max(0, fm.descent - fm.underline_thickness);
  }

  long so_thick = ul_thick;
  long so_top = upem * 3 / 10;  // a little above half the x-height of common faces
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    so_thick = os2->yStrikeoutSize;
    so_top = os2->yStrikeoutPosition;
  }
  fm.strike_out_thickness = std::max(1, to_pixels(so_thick, em, upem));
  // std::clamp needs its lower bound no greater than its upper one, hence the inner max for a face
  // whose ascent is smaller than the stroke.
  fm.strike_out_position =
      std::clamp(to_pixels(so_top, em, upem), fm.strike_out_thickness,
                 std::max(fm.strike_out_thickness, fm.ascent));
  return m;
}

int em_for_cell_height(FT_Face face, int cell_height) {
  const VerticalUnits v = vertical_units(face);
  const long span = v.ascent + v.descent;
  if (span <= 0) return std::clamp(cell_height, 1, kMaxEm);
  // This inverts the scaling, rounding to nearest: a cell of 16 with 2048 units per em and a span
  // of 2384 gives 33960 / 2384 = 14. The clamp comes before the narrowing cast.
  const std::int64_t em =
      (static_cast<std::int64_t>(cell_height) * face->units_per_EM + span / 2) / span;
  return static_cast<int>(std::clamp<std::int64_t>(em, 1, kMaxEm));
}

int em_for_targets(FT_Face face, int average_width, int line_height) {
  int best_em = 12;
  int best_cost = -1;
  for (int em = 4; em <= 64; ++em) {
    const MeasuredFace m = measure_face(face, em, 0);
    int cost = 0;
    if (average_width >= 0) cost += std::abs(m.metrics.average_char_width - average_width);
    if (line_height >= 0) {
      cost += std::abs(m.metrics.height + m.metrics.external_leading - line_height);
    }
    // The strict comparison keeps the smallest em on a tie. If both targets are below 0, every
    // cost is 0 and the result is 4, not the initial 12.
    if (best_cost < 0 || cost < best_cost) {
      best_cost = cost;
      best_em = em;
    }
  }
  return best_em;
}

}  // namespace platform::text_detail
