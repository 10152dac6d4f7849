// The primitives: GDI-like shapes, lines, paths, text and block copies on a DrawContext.
// Coordinates are logical (the context's origin is added); each primitive clips to the
// context's clip rectangle in one place and then draws. Any int coordinate is safe.
#pragma once

#include "platform/raster/draw_context.h"

namespace platform {

// Outline with the pen inside columns left..right-1, rows top..bottom-1, interior with the brush.
void draw_rectangle(DrawContext& dc, int left, int top, int right, int bottom);
// Fills columns left..right-1, rows top..bottom-1 with the given brush (pen not used).
void fill_rect(DrawContext& dc, const PixelRect& rect, const Brush& brush);
// Ellipse inscribed in the box (right and bottom edges excluded): pen outline, brush interior.
void draw_ellipse(DrawContext& dc, int left, int top, int right, int bottom);
// Wedge of the inscribed ellipse from the ray through (start_x, start_y) counter-clockwise to the
// ray through (end_x, end_y): arc and both radii with the pen, interior with the brush.
void draw_pie(DrawContext& dc, int left, int top, int right, int bottom, int start_x, int start_y,
              int end_x, int end_y);

// Current position; previous (if asked) receives the old one.
void move_to(DrawContext& dc, int x, int y, PixelPoint* previous = nullptr);
// Line from the current position to (x, y) with the pen, last pixel excluded; (x, y) becomes current.
// Inside an open path the segment is recorded instead.
void line_to(DrawContext& dc, int x, int y);

void begin_path(DrawContext& dc);
void end_path(DrawContext& dc);
// Strokes the closed path with the pen; false when there is no path. The path is consumed.
bool stroke_path(DrawContext& dc);
// Fills the path (closing each figure) with the brush under the poly-fill mode, then strokes it.
bool stroke_and_fill_path(DrawContext& dc);

// Draws length characters (Latin-1) in the context's font and text colour, at (x, y) taken
// according to text_align; in opaque background mode the cell is first filled with the
// background colour. Underline and strike-out as the font asks.
void text_out(DrawContext& dc, int x, int y, const char* text, int length);
// The logical rectangle that text_out at (x, y) with this font (null: the proportional system
// font), alignment and background mode may touch: the glyphs' bitmaps, the underline and
// strike-out, and the cell when opaque. Empty when there is nothing to draw.
PixelRect text_extent(const Font* font, int x, int y, int text_align, BackgroundMode mode, const char* text,
                      int length);

// Copies the w x h block at logical (src_x, src_y) of src to logical (dst_x, dst_y) of dst,
// clipped to dst's clip rectangle and to both surfaces; memmove-safe. Returns true on success
// (also when nothing was left to copy).
bool bit_blt(DrawContext& dst, int dst_x, int dst_y, int width, int height, const DrawContext& src,
             int src_x, int src_y);

}  // namespace platform
