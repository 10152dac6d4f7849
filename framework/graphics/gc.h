// The one graphics context: colours, pen, fill brush, font and clip rectangles that primitives draw with.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform_fwd.h"
#include "platform/raster/surface.h"

using ColorValue = platform::ColorValue;
using PixelPoint = platform::PixelPoint;

// Pen style flags: one dash style OR PS_GEOMETRIC OR one end cap OR one join.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_GEOMETRIC = 0x00010000;

// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_PATTERN8X8 = 7;

// Clip rectangle orderings; gcSetClipRectangles accepts any and ignores it.
constexpr int CLIP_UNSORTED = 0;

constexpr int GC_MAX_CLIP_RECTS = 10;

struct ClipRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A clip rectangle covers one more column and row than its width and height say, matching
// what fillRectangle covers; these two conversions are where that is written.
// The clip rectangle covering exactly the pixels of r.
ClipRect clip_rect_covering(const platform::PixelRect& r);
// The pixels clip rectangle c covers when the clip origin lies at (origin_x, origin_y), with
// edges beyond int's range brought to its ends.
platform::PixelRect pixels_of_clip_rect(const ClipRect& c, std::int64_t origin_x, std::int64_t origin_y);

// An 8x8 one-bit fill pattern: row 0 on top, the most significant bit of a row is the leftmost
// pixel; a 0 bit paints the foreground colour and a 1 bit the background colour.
struct Stipple {
  std::array<std::uint8_t, 8> bits{};
  int style = BS_PATTERN8X8;
};

// What a brush is made from. The pattern is held by value, so a brush record never points at a
// stipple that has since been released.
struct BrushRecord {
  int style = BS_SOLID;
  ColorValue color = 0;
  std::array<std::uint8_t, 8> pattern{};
};

struct GC {
  int clipOriginX = 0;
  int clipOriginY = 0;
  ClipRect clipRects[GC_MAX_CLIP_RECTS] = {};
  int clipCount = 0;  // 0: no clipping
  ColorValue background = 0xFFFFFF;
  ColorValue foreground = 0;
  int penStyle = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID;
  int penWidth = 0;
  BrushRecord penBrush{BS_SOLID, 0, {}};
  BrushRecord fillBrush{BS_SOLID, 0xFFFFFF, {}};
  const platform::Font* font = nullptr;  // set to the system font by createGC
};

// A GC with the values at creation; null when memory is exhausted.
GC* createGC();
// The one GC made by initGC (null before it).
GC* currentGC();

// Ends the program with exit code -1 when n exceeds GC_MAX_CLIP_RECTS. Returns 1.
int gcSetClipRectangles(GC* gc, int xOrigin, int yOrigin, ClipRect* rects, int n, int ordering);
// Mask 0 removes all clipping and returns 1; any other mask is refused with 0.
int gcSetClipMask(GC* gc, int mask);
void gcSetBackground(GC* gc, ColorValue color);
// Foreground, pen colour and fill colour change together.
void gcSetForeground(GC* gc, ColorValue color);
void gcSetLineAttributes(GC* gc, int width, int dashStyle, int capStyle, int joinStyle);
void gcSetFont(GC* gc, const platform::Font* font);
void gcSetFillStyle(GC* gc, int style);  // BS_SOLID or BS_PATTERN8X8
void gcSetStipple(GC* gc, const Stipple* stipple);
