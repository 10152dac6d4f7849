// A few rectangles that hold every pixel an object of a given shape may touch, far fewer
// pixels than its footprint when the shape is a long slanted segment.
#pragma once

#include "framework/core/pixel_shape.h"
#include "platform/raster/surface.h"

// Writes at most capacity (at least 1) rectangles, all within the shape's footprint, that
// together hold every pixel ShapeMeets lets the shape touch; returns how many. A shape without
// segments gives its footprint; the first segment of one with segments becomes a staircase of
// bands of rows along it, each further segment (an arrowhead's stroke) a box of its own.
int ShapeCover(const PixelShape& shape, platform::PixelRect* out, int capacity);
