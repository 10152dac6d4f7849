// The program's own lines on standard error, under its one name.
#include "platform/process/program_lines.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdio>

namespace platform {
namespace {

// Before start-up names the program (and in a program that does not start up the framework's
// way), the name the C library took from argv[0].
std::string name_at_start() {
#if defined(__GLIBC__)
  if (program_invocation_short_name != nullptr && *program_invocation_short_name != '\0') {
    return program_invocation_short_name;
  }
#endif
  return "lumeq";
}

std::string& name_of_program() {
  static auto* name = new std::string(name_at_start());  // never destroyed: lines may come at exit
  return *name;
}

}  // namespace

void set_program_name(const std::string& name) { name_of_program() = name.empty() ? "lumeq" : name; }

const std::string& program_name() { return name_of_program(); }

void program_error_line(const std::string& message) {
  const std::string line = name_of_program() + ": " + message + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
