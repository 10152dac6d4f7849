// Diagnostic lines to the standard streams and the console's error format.
#include "framework/shell/diagnostics.h"

#include <cstdio>

#include "framework/shell/print.h"

namespace {

void write_line(std::FILE* stream, const char* text) {
  // fputs needs a non-null text and adds no line end itself.
  std::fputs(text, stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void standard_output_line(const char* text) { write_line(stdout, text); }

void standard_error_line(const char* text) { write_line(stderr, text); }

// The full stop is added here, so detail comes without one: "load" and "no file" give "Error:
// load: no file."
std::string console_error_text(const char* where, const char* detail) {
  std::string text = "Error: ";
  text += where != nullptr ? where : "";
  text += ": ";
  text += detail != nullptr ? detail : "";
  text += ".\n";
  return text;
}

void console_error(const char* where, const char* detail) {
  // Passed as an argument, so a '%' in the text prints as it is.
  console_print("%s", console_error_text(where, detail).c_str());
}
