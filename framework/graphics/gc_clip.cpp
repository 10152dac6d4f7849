// The GC's clip rectangles cut into pieces that do not overlap, within a context's clip.
#include "framework/graphics/gc_clip.h"

#include <cstdint>

#include "platform/raster/pixel_region.h"

namespace {

// A clip rectangle in the context's surface coordinates, already within the context's clip.
platform::PixelRect surface_rect(const GC& gc, const ClipRect& c, const platform::DrawContext& dc,
                                 const platform::PixelRect& within) {
  // The clip origin is itself relative to the context's origin, so both are added: clip origin 10,
  // context origin 100 and x 5 give surface column 115.
  const platform::PixelRect r = pixels_of_clip_rect(c, std::int64_t{gc.clipOriginX} + dc.origin_x,
                                                    std::int64_t{gc.clipOriginY} + dc.origin_y);
  return platform::intersect_rects(r, within);
}

platform::PixelRect context_clip(const platform::DrawContext& dc) {
  // Without a surface there are no bounds to cut to, so the result is a default rectangle.
  if (dc.surface == nullptr) return {};
  return platform::intersect_rects(dc.clip, dc.surface->bounds());
}

}  // namespace

platform::PixelRect gc_clip_rect(const GC& gc, int i, const platform::DrawContext& dc) {
  if (i < 0 || i >= gc.clipCount || i >= GC_MAX_CLIP_RECTS) return {};
  return surface_rect(gc, gc.clipRects[i], dc, context_clip(dc));
}

std::vector<platform::PixelRect> gc_clip_pieces(const GC& gc, const platform::DrawContext& dc) {
  const platform::PixelRect within = context_clip(dc);
  // This single piece may be empty when the context's clip misses the surface.
  if (gc.clipCount <= 0) return {within};
  std::vector<platform::PixelRect> rects;
  for (int i = 0; i < gc.clipCount && i < GC_MAX_CLIP_RECTS; ++i) {
    rects.push_back(surface_rect(gc, gc.clipRects[i], dc, within));
  }
  // Merging can change the number and order of rectangles, so a piece's position need not match
  // the index gc_clip_rect takes.
  const platform::PixelRegion region = platform::PixelRegion::union_of(rects);
  return {region.rects().begin(), region.rects().end()};
}
