// Building pixel regions: the exact union, the overlap boxes, the merging add, the few-rectangle cover.
#include "platform/raster/pixel_region.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

// Builds and edits sets of pixels kept as rectangles that share no pixel, which is what lets
// area() sum them without counting any twice. The builders take a raw list: union_of slices it
// into exact bands, while boxes_of joins overlapping rectangles into boxes. Later edits through
// add and subtract keep the rectangles apart by cutting with subtract_rect. cover works on a copy
// and may return overlapping boxes, so its result can't stand in for the region's own list.
void subtract_rect(const PixelRect& r, const PixelRect& hole, std::vector<PixelRect>& out) {
  const PixelRect cut = intersect_rects(r, hole);
  if (cut.empty()) {
    out.push_back(r);
    return;
  }
  // The bands take r's full width and the side pieces only the cut's rows, so no two pieces
  // overlap. With r {0,0,10,10} and hole {3,4,6,8}: {0,0,10,4}, {0,8,10,10}, {0,4,3,8},
  // {6,4,10,8}.
  if (r.top < cut.top) out.push_back({r.left, r.top, r.right, cut.top});
  if (cut.bottom < r.bottom) out.push_back({r.left, cut.bottom, r.right, r.bottom});
  if (r.left < cut.left) out.push_back({r.left, cut.top, cut.left, cut.bottom});
  if (cut.right < r.right) out.push_back({cut.right, cut.top, r.right, cut.bottom});
}

PixelRegion PixelRegion::union_of(std::span<const PixelRect> rects) {
  PixelRegion region;
  std::vector<PixelRect> given;
  for (const PixelRect& r : rects) {
    if (!r.empty()) given.push_back(r);
  }
  if (given.size() <= 1) {
    region.rects_ = std::move(given);
    return region;
  }
  std::vector<int> edges;
  for (const PixelRect& r : given) {
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::pair<int, int>> runs;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const int top = edges[k], bottom = edges[k + 1];
    runs.clear();
    for (const PixelRect& r : given) {
      // Every top and bottom is an edge, so a rectangle spans this band fully or misses it; none
      // covers it in part.
      if (r.top <= top && r.bottom >= bottom) runs.emplace_back(r.left, r.right);
    }
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i < runs.size();) {
      int left = runs[i].first, right = runs[i].second;
      // Sorted by left, runs that overlap or just touch become one: {0,4} and {4,9} give {0,9}.
      // The max keeps a wide run from shrinking when a shorter one lies inside it.
      for (++i; i < runs.size() && runs[i].first <= right; ++i) right = std::max(right, runs[i].second);
      region.rects_.push_back({left, top, right, bottom});
    }
  }
  return region;
}

PixelRegion PixelRegion::boxes_of(std::span<const PixelRect> rects, const PixelRect& area) {
  PixelRegion region;
  std::vector<PixelRect>& boxes = region.rects_;
  for (const PixelRect& r : rects) {
    const PixelRect cut = intersect_rects(r, area);
    if (!cut.empty()) boxes.push_back(cut);
  }
  // Joining two can make the box reach a third, so until none overlaps; the first
  // overlapping pair in order is joined first, into the earlier's place.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        if (!rects_meet(boxes[i], boxes[j])) continue;
        boxes[i] = union_rects(boxes[i], boxes[j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
  return region;
}

PixelRect PixelRegion::bounds() const {
  PixelRect all{};
  for (const PixelRect& r : rects_) all = union_rects(all, r);
  return all;
}

std::int64_t PixelRegion::area() const {
  std::int64_t pixels = 0;
  for (const PixelRect& r : rects_) pixels += rect_area(r);
  return pixels;
}

void PixelRegion::add(const PixelRect& given, const PixelRect& area, std::int64_t slack, std::size_t max) {
  PixelRect r = intersect_rects(given, area);
  if (r.empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      const PixelRect u = union_rects(rects_[i], r);
      // Shared pixels count twice on the right, which favours overlapping pairs. Side by side,
      // {0,0,10,10} and {10,0,20,10} give 200 <= 200 and merge even at slack 0.
      if (rect_area(u) <= rect_area(rects_[i]) + rect_area(r) + slack) {
        r = u;
        // The absorbed rectangle leaves the list because r now carries its pixels; r goes back in
        // only after the loop.
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  // What still overlaps a rectangle kept is already in the region.
  std::vector<PixelRect> pieces{r};
  for (const PixelRect& kept : rects_) {
    if (!rects_meet(kept, r)) continue;
    std::vector<PixelRect> rest;
    for (const PixelRect& p : pieces) subtract_rect(p, kept, rest);
    pieces.swap(rest);
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  // Checked after the insert, so the box includes the new pieces.
  if (rects_.size() > max) rects_.assign(1, bounds());
}

void PixelRegion::subtract(const PixelRect& hole) {
  std::vector<PixelRect> rest;
  for (const PixelRect& r : rects_) subtract_rect(r, hole, rest);
  rects_.swap(rest);
}

std::vector<PixelRect> PixelRegion::cover(int max) const {
  std::vector<PixelRect> out(rects_.begin(), rects_.end());
  // Without this, a negative max would convert to a huge limit and nothing would be joined.
  const std::size_t limit = max < 1 ? 1 : static_cast<std::size_t>(max);
  while (out.size() > limit) {
    std::size_t best_i = 0, best_j = 1;
    std::int64_t best_cost = INT64_MAX;
    for (std::size_t i = 0; i < out.size(); ++i) {
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        // Negative when boxes overlap: {0,0,10,10} and {5,0,15,10} cost 150 - 200 = -50, so they
        // go first.
        const std::int64_t cost = rect_area(union_rects(out[i], out[j])) - rect_area(out[i]) - rect_area(out[j]);
        if (cost < best_cost) {
          best_cost = cost;
          best_i = i;
          best_j = j;
        }
      }
    }
    out[best_i] = union_rects(out[best_i], out[best_j]);
    // best_j is always above best_i, so erasing it leaves the joined box in place.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
  return out;
}

}  // namespace platform
