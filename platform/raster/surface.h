// A 32-bit pixel buffer in the ColorValue layout (red in the low byte), and copies between buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// 0x00BBGGRR: red in the low byte, then green, then blue; the high byte is 0.
using ColorValue = std::uint32_t;

constexpr ColorValue rgb(int red, int green, int blue) {
  return static_cast<ColorValue>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int red_of(ColorValue c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColorValue c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColorValue c) { return static_cast<int>((c >> 16) & 0xFF); }

struct PixelPoint {
  int x = 0;
  int y = 0;
};

// Half-open: covers columns left .. right-1 and rows top .. bottom-1.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

PixelRect intersect_rects(const PixelRect& a, const PixelRect& b);  // empty result when apart
PixelRect union_rects(const PixelRect& a, const PixelRect& b);      // an empty side is ignored
// Whether the two share a pixel: intersect_rects(a, b) is not empty, without building it.
inline bool rects_meet(const PixelRect& a, const PixelRect& b) {
  return (a.left > b.left ? a.left : b.left) < (a.right < b.right ? a.right : b.right) &&
         (a.top > b.top ? a.top : b.top) < (a.bottom < b.bottom ? a.bottom : b.bottom);
}

// The largest surface we allocate: a side of 32768 pixels and 2^26 pixels (256 MiB) in all.
// Larger requests give an empty surface, so a bad size can never exhaust memory.
constexpr int kMaxSurfaceSide = 1 << 15;
constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 26;

class Surface {
 public:
  // Negative or absurd sizes give an empty (0 x 0) surface rather than failing.
  Surface(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  ColorValue* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const ColorValue* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  ColorValue pixel(int x, int y) const;  // 0 outside the surface
  void set_pixel(int x, int y, ColorValue c);  // ignored outside the surface
  void fill(ColorValue c);
  // Grows or shrinks the buffer; kept pixels stay where they are, new ones are 0.
  void resize(int width, int height);
  PixelRect bounds() const { return {0, 0, width_, height_}; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<ColorValue> pixels_;
};

// Copies the w x h block at (src_x, src_y) of src to (dst_x, dst_y) of dst, clipped to both
// surfaces and to dst_clip (a rectangle of dst). Behaves like memmove when src and dst are
// the same surface and the blocks overlap. Every request is well-formed after clipping, so it
// returns true, also for a block that clips away to nothing.
bool copy_surface_area(Surface& dst, int dst_x, int dst_y, int width, int height, const Surface& src,
                       int src_x, int src_y, const PixelRect& dst_clip);

}  // namespace platform
