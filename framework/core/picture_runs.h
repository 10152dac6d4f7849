// A whole picture kept as runs of one colour, row after row: the full pictures a history keeps
// now and then so that it can reach a far frame without applying every change on the way.
// Pictures of algorithms are mostly background and flat shapes, so they shrink to a few
// percent of their pixels, and decoding is filling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/surface.h"

namespace picture_runs {

// Appends the picture's runs to out: for each, its length (which may span rows), then its
// colour.
void encode(const platform::Surface& picture, std::vector<std::uint32_t>& out);

// Fills picture (of the size encoded) from the count words of runs. Runs that would reach past
// its last pixel are cut there, so that no input writes outside it.
void decode(const std::uint32_t* runs, std::size_t count, platform::Surface& picture);

}  // namespace picture_runs
