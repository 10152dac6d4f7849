// The whole factor by which the SDL host enlarges every window for a HiDPI screen, and what it
// is chosen from.
#pragma once

#include <string>

namespace platform::sdl {

constexpr int kMaxDisplayScale = 4;

// From the settings' texts, each of which may be null: LUMEQ_SCALE (a whole number 1 to 4)
// first, else GDK_SCALE (a whole number 1 to 4), else the X resource Xft.dpi (found in
// x_resources, the text of the display's resource database) divided by 96 and rounded down;
// never below 1 nor above 4. A LUMEQ_SCALE that is set but is no number from 1 to 4 is passed
// over, and *problem says so (otherwise it is left alone).
int choose_display_scale(const char* lumeq_scale, const char* gdk_scale, const char* x_resources,
                         std::string* problem);

// The factor for this process: the environment, and on X the display's resources.
int display_scale(bool on_x11);

}  // namespace platform::sdl
