// Which display the SDL host opens, and the one plain line a user reads when there is none.
#pragma once

namespace platform::sdl {

// Starts SDL's video subsystem on the display the environment names: X11 when DISPLAY is set,
// Wayland when only WAYLAND_DISPLAY is; a driver named by SDL_VIDEODRIVER is left to SDL.
// Without a display that shows windows it ends the process with exit code 1 and one line on
// standard error that says what is missing; SDL's own complaints about the drivers it would
// otherwise have tried on the way never appear.
void start_video_or_exit();

// The X display the host is on, as DISPLAY names it ("" when not on X11).
const char* x_display_name();

}  // namespace platform::sdl
