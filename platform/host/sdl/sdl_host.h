// What the SDL host offers beyond the Host interface: the application icon it gives every
// top-level window, and the frame pacing switch that benchmarks of the bare present cost need.
#pragma once

#include "platform/raster/surface.h"

namespace platform::sdl {

// The 32 x 32 application icon: three linked nodes on a tan ground, drawn in code.
Surface application_icon();

// Presents wait so that a window shows at most one frame per display refresh. On by default;
// only measurements of the present itself turn it off.
void set_frame_pacing(bool enabled);

}  // namespace platform::sdl
