// SDL wakes a thread blocked in its event wait by sending a client message to one of our
// windows over a second X connection. That message can reach the X server after the window
// it names is gone (the program is tearing its windows down), and Xlib's default answer to the
// resulting error is to end the process with exit code 1. This handler lets exactly that error
// pass: a wakeup for a window that no longer exists has nobody left to wake.
#pragma once

namespace platform::sdl {

// Puts the handler in front of the one installed now (SDL's own); every other X error still
// goes to that one. Call once SDL's video subsystem is up; does nothing off X11.
void tolerate_stale_wakeups();

}  // namespace platform::sdl
