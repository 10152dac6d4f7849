// PNG files through libpng's simplified API: it does its own error recovery, so no longjmp here.
#include "platform/raster/png_io.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The surface as palette indices and a palette of at most 256 colours in the order first met;
// false when it has more colours.
bool to_palette(const Surface& surface, std::vector<png_byte>* indices, std::vector<png_byte>* palette) {
  constexpr std::size_t kSlots = 1024;
  constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // colour values never have a high byte
  std::vector<std::uint32_t> slots(kSlots, kEmpty);
  int colours = 0;
  const std::size_t w = static_cast<std::size_t>(surface.width());
  indices->resize(w * static_cast<std::size_t>(surface.height()));
  ColorValue last = kEmpty;
  png_byte last_index = 0;
  for (int y = 0; y < surface.height(); ++y) {
    const ColorValue* row = surface.row(y);
    png_byte* out = indices->data() + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) {
      const ColorValue c = row[x];
      if (c != last) {
        std::size_t slot = (c * 2654435761u) & (kSlots - 1);
        while (slots[slot] != kEmpty && (slots[slot] & 0xFFFFFF) != c) slot = (slot + 1) & (kSlots - 1);
        if (slots[slot] == kEmpty) {
          if (colours == 256) return false;
          slots[slot] = (static_cast<std::uint32_t>(colours) << 24) | c;
          palette->insert(palette->end(), {static_cast<png_byte>(red_of(c)), static_cast<png_byte>(green_of(c)),
                                           static_cast<png_byte>(blue_of(c))});
          ++colours;
        }
        last = c;
        last_index = static_cast<png_byte>(slots[slot] >> 24);
      }
      out[x] = last_index;
    }
  }
  return true;
}

// The simplified write API's header for a picture of w x h in the given format; the rest zero.
png_image image_header(std::size_t w, std::size_t h, png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  return image;
}

}  // namespace

bool write_png(const std::string& path, const Surface& surface, bool fast) {
  if (surface.width() <= 0 || surface.height() <= 0) return false;
  const std::size_t w = static_cast<std::size_t>(surface.width());
  const std::size_t h = static_cast<std::size_t>(surface.height());
  if (fast) {
    // A picture of few colours (most frames of an animation) as a palette image: a third of the
    // bytes to compress, and a smaller file.
    std::vector<png_byte> indices, palette;
    if (to_palette(surface, &indices, &palette)) {
      png_image image = image_header(w, h, PNG_FORMAT_RGB_COLORMAP);
      image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
      image.flags |= PNG_IMAGE_FLAG_FAST;
      const int ok = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), static_cast<png_int_32>(w),
                                             palette.data());
      png_image_free(&image);
      return ok != 0;
    }
  }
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
  png_image image = image_header(w, h, PNG_FORMAT_RGB);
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
