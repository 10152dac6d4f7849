// Decodes an animated GIF into the picture each of its frames shows (sub-images drawn over what
// came before, transparent pixels left as they were), with each frame's delay, for comparing a
// recording with the pictures it was made from.
#pragma once

#include <string>
#include <vector>

#include "platform/raster/surface.h"

namespace gif_frames {

struct Decoded {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<platform::Surface> pictures;  // what the screen shows after each frame
  std::vector<int> delays;                  // hundredths of a second
};

Decoded decode(const std::string& path);

}  // namespace gif_frames
