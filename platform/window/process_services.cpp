// Process services through the host (sleeping, the clock), the pointer shape, and ending the process.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/window/window_internal.h"

namespace platform {

void sleep_ms(int milliseconds) {
  if (milliseconds > 0) host().sleep_ms(milliseconds);
}

std::uint64_t monotonic_ms() { return host().now_ms(); }

void exit_process(int exit_code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(exit_code);
}

// Every mouse move asks the window under the pointer for its shape: only a change reaches the
// host.
void set_cursor(CursorShape shape) {
  CursorShape& current = window_detail::state().cursor;
  if (shape == current) return;
  current = shape;
  host().set_pointer(shape == CursorShape::None    ? PointerShape::Hidden
                     : shape == CursorShape::IBeam ? PointerShape::IBeam
                                                   : PointerShape::Arrow);
}

}  // namespace platform
