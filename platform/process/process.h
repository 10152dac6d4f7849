// Process services: sleeping, the monotonic clock, and ending the process with an exit code.
#pragma once

#include <cstdint>

namespace platform {

void sleep_ms(int milliseconds);  // through the host, which a test host may not sleep in
std::uint64_t monotonic_ms();
// Flushes the standard streams first, so that nothing printed before the end is lost.
[[noreturn]] void exit_process(int exit_code);

}  // namespace platform
