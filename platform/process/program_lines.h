// The lines a program writes about itself on standard error, "<program>: <message>": how it
// reports a problem with how it was started or run (an option, a setting, the display, a
// recording, the end of standard input). Every such line, the platform's and the framework's,
// is written here, under the one name start-up gives.
#pragma once

#include <string>

namespace platform {

// The name the lines begin with: start-up sets it from argv[0]; before, it is the name the C
// library took from there ("lumeq" where it has none).
void set_program_name(const std::string& name);
const std::string& program_name();

// Writes "<program>: <message>" and an end of line to standard error and flushes it.
void program_error_line(const std::string& message);

}  // namespace platform
