// The GC's clip rectangles as a region of a drawing context: the pieces every primitive draws in.
#pragma once

#include <vector>

#include "framework/graphics/gc.h"
#include "platform/raster/draw_context.h"

// The region the GC's clip rectangles cover within the context's own clip, as rectangles of
// the context's surface that do not overlap: drawing a primitive once in each piece paints each
// pixel of the region at most once, so blended text looks as it would drawn in one go. A clip
// rectangle covers one more column and row than its width and height say, as copies take it.
// Without clip rectangles the one piece is the context's own clip.
std::vector<platform::PixelRect> gc_clip_pieces(const GC& gc, const platform::DrawContext& dc);

// Clip rectangle i alone, in the context's surface coordinates and within its clip; the one
// piece when the GC holds a single rectangle, as it does while a view repaints its damage.
platform::PixelRect gc_clip_rect(const GC& gc, int i, const platform::DrawContext& dc);

// Runs draw(dc) once for each piece, with the context's clip narrowed to it, and puts the
// context's clip back afterwards. This is where every primitive clips to the GC; the raster
// below clips to the context's clip alone.
template <typename Draw>
void draw_through_gc_clip(platform::DrawContext& dc, const GC& gc, Draw draw) {
  if (gc.clipCount == 0) {
    draw(dc);
    return;
  }
  const platform::PixelRect own = dc.clip;
  if (gc.clipCount == 1) {
    dc.clip = gc_clip_rect(gc, 0, dc);
    if (!dc.clip.empty()) draw(dc);
    dc.clip = own;
    return;
  }
  for (const platform::PixelRect& piece : gc_clip_pieces(gc, dc)) {
    dc.clip = piece;
    draw(dc);
  }
  dc.clip = own;
}
