// How far the screens reach: the bound on how large a window may be made from outside.
#pragma once

namespace platform::sdl {

struct ScreenExtent {
  int width = 1, height = 1;
};

// The size of the smallest rectangle that holds every display, in screen pixels (at least
// 1 x 1). A window larger than that shows nothing more, but its pixels still cost memory.
ScreenExtent screens_extent();

}  // namespace platform::sdl
