// Row converters from the back buffers' XBGR8888 pixels to the 32-bit layouts of window surfaces.
#pragma once

#include <cstdint>

namespace platform::sdl {

// 32-bit layouts as read in a native 32-bit word, from the high byte down. X means the byte is
// ignored by the display; A means it is alpha and must be opaque.
enum class RowLayout { XRGB, ARGB, XBGR, ABGR };

// Converts count pixels of 0x00BBGGRR to the layout. src and dst must not overlap.
void convert_row(RowLayout layout, const std::uint32_t* src, std::uint32_t* dst, int count);

}  // namespace platform::sdl
