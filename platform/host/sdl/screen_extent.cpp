// The bounding box of SDL's displays.
#include "platform/host/sdl/screen_extent.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

namespace platform::sdl {

// Grows one box over the bounds of every display, skipping failed or empty ones: 1920 x 1080 at
// (0, 0) beside 1280 x 1024 at (1920, 0) gives 3200 x 1080.
ScreenExtent screens_extent() {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
    left = std::min(left, bounds.x);
    top = std::min(top, bounds.y);
    right = std::max(right, bounds.x + bounds.w);
    bottom = std::max(bottom, bounds.y + bounds.h);
  }
  // With no usable display, left is still INT_MAX and right INT_MIN; returning here keeps the
  // subtraction from overflowing.
  if (left >= right || top >= bottom) return {};
  return {std::max(1, right - left), std::max(1, bottom - top)};
}

}  // namespace platform::sdl
