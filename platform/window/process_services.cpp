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

// The hosts draw the system pointer; the shape is kept for the day one of them can change it.
void set_cursor(CursorShape shape) { window_detail::state().cursor = shape; }

}  // namespace platform
