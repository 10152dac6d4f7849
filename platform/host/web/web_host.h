// The web host's own services beyond the host interface: what the page asked for (program
// input, flags) and writing a window's picture into the page.
#pragma once

#include <string>

#include "platform/platform_fwd.h"
#include "platform/raster/surface.h"

namespace platform::web {

// The input lines the page chose (an example file or the user's own text); empty when the page
// chose none, and then the console waits for the keyboard.
std::string page_input();
// Whether the page's address carries the flag (autostart=1, dump=1).
bool page_flag(const char* name);

// Writes what the page shows of the top-level window within the rectangle (its client pixels)
// into the page, as a PNG data URL, for whoever reads the page (a test, a user saving it).
void publish_picture(const Window* top_level, const PixelRect& area);

}  // namespace platform::web
