// Internal to platform/text: integer pixel metrics of a scalable face at a given em size.
#pragma once

#include <array>

#include "platform/text/font.h"
#include "platform/text/font_library.h"

namespace platform::text_detail {

// Largest em size we rasterise; keeps glyph bitmaps and metric arithmetic bounded.
constexpr int kMaxEm = 1024;

struct MeasuredFace {
  FontMetrics metrics;
  std::array<int, 256> advances{};
  std::array<FT_UInt, 256> glyph_index{};  // 0: the face's default glyph
};

// The glyph that draws a Latin-1 code (control codes 0..31 always take the default glyph).
FT_UInt latin1_glyph_index(FT_Face face, unsigned char code);

// Metrics are read from the font's tables in design units and rounded once, never from the
// hinter, so they do not change with the FreeType version or its hinting settings.
// bold_extra: pixels an emboldened face adds to every advance.
MeasuredFace measure_face(FT_Face face, int em, int bold_extra);

// The advance of one glyph of the face in whole pixels, as measure_face rounds Latin-1's.
int glyph_advance(FT_Face face, FT_UInt index, int em, int bold_extra);

// The em size whose ascent + descent comes nearest to cell_height.
int em_for_cell_height(FT_Face face, int cell_height);

// The em size (within 4..64) whose average character width and height plus external leading
// come nearest to the targets; a target below 0 is not considered.
int em_for_targets(FT_Face face, int average_width, int line_height);

}  // namespace platform::text_detail
