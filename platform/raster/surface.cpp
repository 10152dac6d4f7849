// Surface storage, rectangle arithmetic and the clipped, overlap-safe block copy.
#include "platform/raster/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

PixelRect intersect_rects(const PixelRect& a, const PixelRect& b) {
  const PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
  return r.empty() ? PixelRect{} : r;
}

PixelRect union_rects(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b.empty() ? PixelRect{} : b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

namespace {

bool acceptable_size(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
         static_cast<std::int64_t>(width) * height <= kMaxSurfacePixels;
}

}  // namespace

Surface::Surface(int width, int height) {
  if (!acceptable_size(width, height)) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

ColorValue Surface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return row(y)[x];
}

void Surface::set_pixel(int x, int y, ColorValue c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = c;
}

void Surface::fill(ColorValue c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Surface::resize(int width, int height) {
  if (!acceptable_size(width, height)) width = height = 0;
  if (width == width_ && height == height_) return;
  std::vector<ColorValue> grown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const int keep_w = std::min(width, width_);
  const int keep_h = std::min(height, height_);
  for (int y = 0; y < keep_h; ++y) {
    std::memcpy(grown.data() + static_cast<std::size_t>(y) * width, row(y), sizeof(ColorValue) * keep_w);
  }
  pixels_.swap(grown);
  width_ = width;
  height_ = height;
}

bool copy_surface_area(Surface& dst, int dst_x, int dst_y, int width, int height, const Surface& src,
                       int src_x, int src_y, const PixelRect& dst_clip) {
  if (width <= 0 || height <= 0) return true;
  // 64-bit throughout: dst_x + width may not fit an int.
  using I = std::int64_t;
  I left = dst_x, top = dst_y, right = I{dst_x} + width, bottom = I{dst_y} + height;
  left = std::max({left, I{0}, I{dst_clip.left}});
  top = std::max({top, I{0}, I{dst_clip.top}});
  right = std::min({right, I{dst.width()}, I{dst_clip.right}});
  bottom = std::min({bottom, I{dst.height()}, I{dst_clip.bottom}});
  // Then the source must hold the block too: shift into source space, clip, shift back.
  const I dx = I{src_x} - dst_x;
  const I dy = I{src_y} - dst_y;
  left = std::max(left, -dx);
  top = std::max(top, -dy);
  right = std::min(right, I{src.width()} - dx);
  bottom = std::min(bottom, I{src.height()} - dy);
  if (right <= left || bottom <= top) return true;

  const std::size_t bytes = sizeof(ColorValue) * static_cast<std::size_t>(right - left);
  const int sx = static_cast<int>(left + dx);
  // Within one surface a block moving down (source rows above) must be copied bottom row first,
  // or a source row would be overwritten before it is read.
  if (&dst == &src && dy < 0) {
    for (I y = bottom - 1; y >= top; --y)
      std::memmove(dst.row(static_cast<int>(y)) + left, src.row(static_cast<int>(y + dy)) + sx, bytes);
  } else {
    for (I y = top; y < bottom; ++y)
      std::memmove(dst.row(static_cast<int>(y)) + left, src.row(static_cast<int>(y + dy)) + sx, bytes);
  }
  return true;
}

}  // namespace platform
