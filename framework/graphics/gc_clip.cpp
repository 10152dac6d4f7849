// The GC's clip rectangles cut into pieces that do not overlap, within a context's clip.
#include "framework/graphics/gc_clip.h"

#include <algorithm>
#include <cstdint>

namespace {

using I64 = std::int64_t;

// A clip rectangle in the context's surface coordinates, already within the context's clip.
platform::PixelRect surface_rect(const GC& gc, const ClipRect& c, const platform::DrawContext& dc,
                                 const platform::PixelRect& within) {
  // Added in 64 bits because origin, offset and size together can exceed an int. With clip origin
  // 10, c.x 5, context origin 100 and width 20, left is 115 and right 136, which is 21 columns.
  const I64 left = I64{gc.clipOriginX} + c.x + dc.origin_x;
  const I64 top = I64{gc.clipOriginY} + c.y + dc.origin_y;
  const I64 right = left + I64{c.width} + 1;
  const I64 bottom = top + I64{c.height} + 1;
  const I64 l = std::max<I64>(left, within.left), t = std::max<I64>(top, within.top);
  const I64 r = std::min<I64>(right, within.right), b = std::min<I64>(bottom, within.bottom);
  // Past this test all four edges lie between those of within, which are ints, so the casts lose
  // nothing.
  if (r <= l || b <= t) return {};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

platform::PixelRect context_clip(const platform::DrawContext& dc) {
  if (dc.surface == nullptr) return {};
  return platform::intersect_rects(dc.clip, dc.surface->bounds());
}

}  // namespace

platform::PixelRect gc_clip_rect(const GC& gc, int i, const platform::DrawContext& dc) {
  // A GC without clipping has no rectangle to give here, whereas gc_clip_pieces then returns the
  // whole context clip.
  if (i < 0 || i >= gc.clipCount || i >= GC_MAX_CLIP_RECTS) return {};
  return surface_rect(gc, gc.clipRects[i], dc, context_clip(dc));
}

std::vector<platform::PixelRect> gc_clip_pieces(const GC& gc, const platform::DrawContext& dc) {
  const platform::PixelRect within = context_clip(dc);
  if (gc.clipCount <= 0) return {within};
  std::vector<platform::PixelRect> rects;
  for (int i = 0; i < gc.clipCount && i < GC_MAX_CLIP_RECTS; ++i) {
    const platform::PixelRect r = surface_rect(gc, gc.clipRects[i], dc, within);
    if (!r.empty()) rects.push_back(r);
  }
  // An empty list means that clipping is on but nothing is visible.
  if (rects.size() <= 1) return rects;

  // Horizontal bands between every top and bottom edge; in each band, the columns that any
  // rectangle covers, merged into runs.
  std::vector<int> edges;
  for (const platform::PixelRect& r : rects) {
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  // A repeated edge would otherwise make a band of zero height.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<platform::PixelRect> pieces;
  std::vector<std::pair<int, int>> runs;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const int top = edges[k], bottom = edges[k + 1];
    runs.clear();
    for (const platform::PixelRect& r : rects) {
      // Every top and bottom is an edge, so a rectangle either spans the band completely or misses
      // it.
      if (r.top <= top && r.bottom >= bottom) runs.emplace_back(r.left, r.right);
    }
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i < runs.size();) {
      int left = runs[i].first, right = runs[i].second;
      // Sorting by left lets one pass merge runs that overlap or just touch; max keeps the wider
      // end when one run contains the next. Squares 0..10 and 5..15 on both axes give three
      // pieces: columns 0..10 for rows 0..5, 0..15 for rows 5..10, and 5..15 for rows 10..15.
      for (++i; i < runs.size() && runs[i].first <= right; ++i) right = std::max(right, runs[i].second);
      pieces.push_back({left, top, right, bottom});
    }
  }
  return pieces;
}
