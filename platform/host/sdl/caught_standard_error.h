// Running a call whose libraries write to standard error themselves, with what they write kept
// instead, so that the program can say in one line of its own what went wrong.
#pragma once

#include <functional>
#include <string>

namespace platform::sdl {

// Calls attempt with descriptor 2 on a file in memory and returns what was written to it
// meanwhile (its first 64 KiB); descriptor 2 is then as it was, closed if it was closed. When
// no such file can be made, attempt runs with standard error as it is and "" is returned.
std::string with_standard_error_caught(const std::function<void()>& attempt);

}  // namespace platform::sdl
