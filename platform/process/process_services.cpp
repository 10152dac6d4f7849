// Sleeping and the clock through the host, and ending the process.
#include "platform/process/process.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/host/host.h"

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

}  // namespace platform
