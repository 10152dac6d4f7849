// Diagnostic lines: one line to standard output or standard error, flushed at once, and the
// console's error format. Every diagnostic the framework prints goes through here.
#pragma once

#include <string>

#include "platform/process/program_lines.h"

// Writes text and an end of line to standard output (standard_output_line) or standard error
// (standard_error_line) and flushes that stream, so that the line interleaves correctly with
// anything else the program writes there.
void standard_output_line(const char* text);
void standard_error_line(const char* text);

// "<program>: <message>" on standard error, under the name start-up sets from argv[0]: how the
// program itself reports a problem with how it was started or run (an option, a setting, a
// recording, a trace, the end of standard input). The platform writes its own lines (the
// display, the fonts) the same way, so there is one form and one name for all of them.
using platform::program_error_line;
using platform::set_program_name;

// "Error: <where>: <detail>.\n", the console's error format; both texts are arguments, never a
// format. A null text counts as empty.
std::string console_error_text(const char* where, const char* detail);
// Prints console_error_text(where, detail) on the console.
void console_error(const char* where, const char* detail);
