// PNG files through libpng's simplified API: it does its own error recovery, so no longjmp here.
#include "platform/raster/png_io.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform {

// Repacks the surface's colours into one contiguous RGB buffer, then has libpng encode and write
// the file in a single call whose result becomes the return value.
bool write_png(const std::string& path, const Surface& surface, bool fast) {
  if (surface.width() <= 0 || surface.height() <= 0) return false;
  const std::size_t w = static_cast<std::size_t>(surface.width());
  const std::size_t h = static_cast<std::size_t>(surface.height());
  // Rows are packed without padding, so row y starts at byte y * w * 3: with w = 100, row 2 starts
  // at 600.
  std::vector<png_byte> rgb(w * h * 3);
  for (std::size_t y = 0; y < h; ++y) {
    const ColorValue* src = surface.row(static_cast<int>(y));
    png_byte* dst = rgb.data() + y * w * 3;
    for (std::size_t x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<png_byte>(red_of(src[x]));
      dst[3 * x + 1] = static_cast<png_byte>(green_of(src[x]));
      dst[3 * x + 2] = static_cast<png_byte>(blue_of(src[x]));
    }
  }
  png_image image;
  // The |= on flags below relies on this zeroing, and libpng expects its opaque pointer to start
  // null.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                         static_cast<png_int_32>(w * 3), nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool read_png(const std::string& path, Surface* out) {
  if (out == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // This parses only the header, which fills in width and height; pixels are decoded by
  // png_image_finish_read.
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    png_image_free(&image);
    return false;
  }
  // Refuse before allocating: a header may claim any size.
  const std::int64_t claimed_w = image.width;
  const std::int64_t claimed_h = image.height;
  // The side limits come first, so the product is formed only from values already bounded by
  // kMaxSurfaceSide.
  if (claimed_w == 0 || claimed_h == 0 || claimed_w > kMaxSurfaceSide || claimed_h > kMaxSurfaceSide ||
      claimed_w * claimed_h > kMaxSurfacePixels) {
    png_image_free(&image);
    return false;
  }
  // Set between the two read calls, this makes libpng convert to four 8-bit channels. Asking for
  // alpha keeps it from compositing transparent pixels, so the loop can simply skip the fourth
  // byte.
  image.format = PNG_FORMAT_RGBA;
  const std::size_t w = image.width;
  const std::size_t h = image.height;
  std::vector<png_byte> rgba(w * h * 4);
  // On success this call also releases libpng's read state, so the path below needs no
  // png_image_free.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), static_cast<png_int_32>(w * 4), nullptr)) {
    png_image_free(&image);
    return false;
  }
  Surface result(static_cast<int>(w), static_cast<int>(h));
  for (std::size_t y = 0; y < h; ++y) {
    ColorValue* dst = result.row(static_cast<int>(y));
    const png_byte* src = rgba.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x) dst[x] = rgb(src[4 * x], src[4 * x + 1], src[4 * x + 2]);
  }
  *out = std::move(result);
  return true;
}

}  // namespace platform
