// PixelShape: what an object may touch of the view's pixels, in the terms the choice of what a
// frame redraws is made in: a footprint, and for lines the segments themselves.
#pragma once

#include "platform/raster/surface.h"

struct PixelShape {
  static constexpr int kMaxSegments = 5;  // a line and the two strokes of each arrowhead

  platform::PixelRect footprint{};  // every pixel Draw may touch lies in it
  bool visible = false;             // an invisible object touches nothing
  // With segments, Draw touches only pixels whose centres lie within `reach` of one of them
  // (x1, y1, x2, y2); without, any pixel of the footprint.
  int segmentCount = 0;
  int reach = 0;
  int segments[kMaxSegments][4] = {};
};

// Whether an object of this shape may touch a pixel of the region: the one exact test, used by
// the objects' Meets and by the view on the shapes it keeps.
bool ShapeMeets(const PixelShape& shape, const platform::PixelRect& region);

bool SameShape(const PixelShape& a, const PixelShape& b);
