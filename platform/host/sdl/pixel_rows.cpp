// Row converters: plain loops over whole words, written so that the compiler vectorises them
// (a dirty rectangle is converted row by row on every present).
#include "platform/host/sdl/pixel_rows.h"

#include <cstring>

namespace platform::sdl {
namespace {

void swap_red_blue(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int count,
                   std::uint32_t fill) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = src[i];
    dst[i] = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu) | fill;
  }
}

void keep_order(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int count,
                std::uint32_t fill) {
  for (int i = 0; i < count; ++i) dst[i] = (src[i] & 0x00FFFFFFu) | fill;
}

}  // namespace

void convert_row(RowLayout layout, const std::uint32_t* src, std::uint32_t* dst, int count) {
  if (count <= 0) return;
  switch (layout) {
    case RowLayout::XRGB: swap_red_blue(src, dst, count, 0); break;
    case RowLayout::ARGB: swap_red_blue(src, dst, count, 0xFF000000u); break;
    case RowLayout::XBGR: std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof *dst); break;
    case RowLayout::ABGR: keep_order(src, dst, count, 0xFF000000u); break;
  }
}

}  // namespace platform::sdl
