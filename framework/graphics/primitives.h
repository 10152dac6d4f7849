// Drawing primitives: shapes, lines, paths, pies and text drawn into a Drawable with the GC's state.
#pragma once

#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"

// Point modes of drawLines and fillPolygon.
constexpr int COORD_ABSOLUTE = 0;  // each point is a position
constexpr int COORD_RELATIVE = 1;  // each point after the first is added to the one before

// Rectangles and ellipses cover columns x .. x+width and rows y .. y+height.
void drawRectangle(Drawable* dest, GC* gc, int x, int y, int width, int height);
void fillRectangle(Drawable* dest, GC* gc, int x, int y, int width, int height);
void drawLine(Drawable* dest, GC* gc, int x1, int y1, int x2, int y2);
// Both return 0 (and draw nothing) for no points, 1 otherwise.
int drawLines(Drawable* dest, GC* gc, const PixelPoint* points, int n, int mode);
int fillPolygon(Drawable* dest, GC* gc, const PixelPoint* points, int n, int shape, int mode);
void drawEllipse(Drawable* dest, GC* gc, int x, int y, int width, int height);
void fillEllipse(Drawable* dest, GC* gc, int x, int y, int width, int height);
// angle and extent in 1/64 degree, counter-clockwise from the right.
void drawPie(Drawable* dest, GC* gc, int x, int y, int width, int height, int angle, int extent);
void fillPie(Drawable* dest, GC* gc, int x, int y, int width, int height, int angle, int extent);
// (x, y) is the left end of the bottom edge of the text cell; the cell background is left as is.
void drawString(Drawable* dest, GC* gc, int x, int y, const char* text, int length);
// The box of columns cx-r .. cx+r-1 and rows cy-r .. cy+r-1.
void drawCircle(Drawable* dest, GC* gc, int cx, int cy, int r);
void fillCircle(Drawable* dest, GC* gc, int cx, int cy, int r);
