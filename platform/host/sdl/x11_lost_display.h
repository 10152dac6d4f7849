// Ending the process at once when the connection to the X display is lost.
//
// Xlib's own answer to a lost connection is exit(1) from inside the X call that noticed it.
// exit runs the static destructors, and those close windows: through SDL, over the dead
// connection, where one of them can wait for an answer for ever (the program spins at 100%)
// or re-enter Xlib's handler (its line printed twice). Nothing useful can reach the screen
// any more, so the process ends there and then, with one line on standard error.
#pragma once

namespace platform::sdl {

// Installs the handler for every X connection of the process (SDL opens two). display_name is
// what the line names, ":N" for instance; it is copied. Call once SDL's X11 driver is up.
void end_process_when_display_lost(const char* program_name, const char* display_name);

}  // namespace platform::sdl
