// Reading and writing Surfaces as PNG files, for reference images and window read-backs.
#pragma once

#include <string>

#include "platform/raster/surface.h"

namespace platform {

// Writes the surface as an 8-bit RGB PNG. False when the file cannot be written or the
// surface is empty (PNG has no 0 x 0 image). fast: compresses less for speed, and writes a
// picture of at most 256 colours as a palette image (frames of a recording, written by the
// thousand); the pixels are the same.
bool write_png(const std::string& path, const Surface& surface, bool fast = false);

// Reads any PNG libpng understands into *out (alpha is dropped, colours kept as stored).
// False, with *out untouched, when the file is missing, malformed or too large for a Surface.
bool read_png(const std::string& path, Surface* out);

}  // namespace platform
