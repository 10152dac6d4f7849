// What changed between two pictures over a rectangle, kept as runs of the XOR of their pixels:
// applying the runs to either picture gives the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/surface.h"

namespace xor_runs {

// Appends to out the runs that turn kept into now within rect (which must lie within both
// pictures): for each run, the unchanged pixels before it (counted row by row across the
// rectangle), its length, then that many XOR values. Leaves kept equal to now within rect.
// Appends nothing when the pictures agree there.
void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& rect,
            std::vector<std::uint32_t>& out);
// The same over the pixels of rects alone (each within box, which lies within both pictures;
// they may overlap), the unchanged pixels counted row by row across box as if all of box had
// been looked at: the runs apply to box. Pixels of box outside rects are neither read nor
// written.
void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& box,
            std::span<const platform::PixelRect> rects, std::vector<std::uint32_t>& out);

// XORs the count words of runs, as encode made them for rect, into picture.
void apply(platform::Surface& picture, const platform::PixelRect& rect, const std::uint32_t* runs,
           std::size_t count);

}  // namespace xor_runs
