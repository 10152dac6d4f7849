// Line styles (thickness and dash) and fill styles (the 8x8 stipples) as GC settings.
#pragma once

#include "framework/graphics/gc.h"

constexpr int LINE_STYLE_COUNT = 10;
constexpr int FILL_STYLE_COUNT = 41;
constexpr int FILL_STYLE_SOLID = 40;

int line_style(int index);  // returns the index it replaced
int fill_style(int index);  // returns the index it replaced
// The pen width of a line style in pixels; 0 outside 0 .. LINE_STYLE_COUNT-1.
int line_style_width(int index);

// The stipple of a fill style; null outside 0 .. 40 or before the stipples exist.
const Stipple* stipple_of(int fillStyle);
// The eight row bytes of a fill style's pattern (the built-in table, independent of set-up).
const unsigned char* stipple_rows(int fillStyle);
