// Row converters: a dirty rectangle is converted row by row on every present, so the loops work
// on four pixels at a time through the compiler's vector types (plain loops are not vectorised
// at the -O2 we build with), with a scalar tail.
#include "platform/host/sdl/pixel_rows.h"

#include <cstring>

namespace platform::sdl {
namespace {

using Lanes = std::uint32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;

template <typename Op>
void convert(const std::uint32_t* src, std::uint32_t* dst, int count, Op op) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Lanes p;
    std::memcpy(&p, src + i, sizeof p);  // rows need not be 16-byte aligned
    const Lanes q = op(p);
    std::memcpy(dst + i, &q, sizeof q);
  }
  for (; i < count; ++i) dst[i] = op(src[i]);
}

template <typename T>
T swap_red_blue(T p, std::uint32_t fill) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu) | fill;
}

template <typename T>
T keep_order(T p, std::uint32_t fill) {
  return (p & 0x00FFFFFFu) | fill;
}

}  // namespace

void convert_row(RowLayout layout, const std::uint32_t* src, std::uint32_t* dst, int count) {
  if (count <= 0) return;
  switch (layout) {
    case RowLayout::XRGB:
      convert(src, dst, count, [](auto p) { return swap_red_blue(p, 0); });
      break;
    case RowLayout::ARGB:
      convert(src, dst, count, [](auto p) { return swap_red_blue(p, 0xFF000000u); });
      break;
    case RowLayout::XBGR:
      std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof *dst);
      break;
    case RowLayout::ABGR:
      convert(src, dst, count, [](auto p) { return keep_order(p, 0xFF000000u); });
      break;
  }
}

}  // namespace platform::sdl
