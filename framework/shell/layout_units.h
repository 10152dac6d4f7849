// Process-wide layout units and window placement: char_width and char_height from the system
// fixed-pitch font, the default view window rectangle, and the show mode for first showing.
#pragma once

#include "platform/raster/draw_context.h"
#include "platform/window/window.h"

// A window or control as it is placed: top-left corner and size, in pixels.
struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// 0 until measured. Start-up measures them first; ensure_layout_units() measures on demand so
// that windows made before start-up (tests) get the same figures.
extern int char_width;
extern int char_height;
// (5, 110, 66 x char_width, 40 x char_height) once the units are known.
extern LayoutRect default_view_rect;
// The shared background of the control panel and the view windows, RGB (210, 180, 140). Brushes
// are plain values here, so it needs no creating or deleting.
extern const platform::Brush background_brush;
// How a view window is shown the first time.
extern platform::ShowCommand view_show_mode;

// char_width = the fixed font's average character width; char_height = its height plus its
// external leading.
void measure_system_font(int* width, int* height);
// Measures the units (and sets default_view_rect) if that has not happened yet.
void ensure_layout_units();
// Sets the units explicitly and recomputes default_view_rect (start-up and tests).
void set_layout_units(int width, int height);
