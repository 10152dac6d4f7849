// Surface storage, rectangle arithmetic and the clipped, overlap-safe block copy.
#include "platform/raster/surface.h"

#include "platform/raster/raster_internal.h"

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

namespace raster_detail {

PixelRect copy_block(Surface& dst, I64 dst_x, I64 dst_y, I64 width, I64 height, const Surface& src, I64 src_x,
                     I64 src_y, const PixelRect& dst_clip) {
  if (width <= 0 || height <= 0) return {};
  // Every coordinate stays below 2^34 in magnitude here, so none of these sums can overflow.
  I64 left = std::max({dst_x, I64{0}, I64{dst_clip.left}});
  I64 top = std::max({dst_y, I64{0}, I64{dst_clip.top}});
  I64 right = std::min({dst_x + width, I64{dst.width()}, I64{dst_clip.right}});
  I64 bottom = std::min({dst_y + height, I64{dst.height()}, I64{dst_clip.bottom}});
  // The source must hold the block too: shift into source space, clip, shift back.
  const I64 dx = src_x - dst_x;
  const I64 dy = src_y - dst_y;
  left = std::max(left, -dx);
  top = std::max(top, -dy);
  right = std::min(right, I64{src.width()} - dx);
  bottom = std::min(bottom, I64{src.height()} - dy);
  if (right <= left || bottom <= top) return {};

  const std::size_t bytes = sizeof(ColorValue) * static_cast<std::size_t>(right - left);
  const int from_x = static_cast<int>(left + dx);
  // Within one surface a block moving down (source rows above) must be copied bottom row first,
  // or a source row would be overwritten before it is read. memmove covers overlap within a row.
  if (left == 0 && right == dst.width() && dst.width() == src.width() && dx == 0) {
    // Whole rows at the same stride are one contiguous block.
    std::memmove(dst.row(static_cast<int>(top)), src.row(static_cast<int>(top + dy)),
                 bytes * static_cast<std::size_t>(bottom - top));
  } else if (&dst == &src && dy < 0) {
    for (I64 y = bottom - 1; y >= top; --y)
      std::memmove(dst.row(static_cast<int>(y)) + left, src.row(static_cast<int>(y + dy)) + from_x, bytes);
  } else {
    for (I64 y = top; y < bottom; ++y)
      std::memmove(dst.row(static_cast<int>(y)) + left, src.row(static_cast<int>(y + dy)) + from_x, bytes);
  }
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace raster_detail

bool copy_surface_area(Surface& dst, int dst_x, int dst_y, int width, int height, const Surface& src,
                       int src_x, int src_y, const PixelRect& dst_clip) {
  raster_detail::copy_block(dst, dst_x, dst_y, width, height, src, src_x, src_y, dst_clip);
  return true;
}

}  // namespace platform
