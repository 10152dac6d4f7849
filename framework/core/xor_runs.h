// What changed between two pictures over a rectangle, kept as runs of the XOR of their pixels:
// applying the runs to either picture gives the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/surface.h"

namespace xor_runs {

// Appends to out the runs that turn kept into now within rect (which must lie within both
// pictures): for each run, the unchanged pixels before it (counted row by row across the
// rectangle), its length, then that many XOR values. Leaves kept equal to now within rect.
// Appends nothing when the pictures agree there.
void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& rect,
            std::vector<std::uint32_t>& out);

// XORs the count words of runs, as encode made them for rect, into picture.
void apply(platform::Surface& picture, const platform::PixelRect& rect, const std::uint32_t* runs,
           std::size_t count);

}  // namespace xor_runs
