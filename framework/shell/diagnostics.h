// Diagnostic lines: one line to standard output or standard error, flushed at once, and the
// console's error format. Every diagnostic the framework prints goes through here.
#pragma once

#include <string>

// Writes text and an end of line to standard output (standard_output_line) or standard error
// (standard_error_line) and flushes that stream, so that the line interleaves correctly with
// anything else the program writes there.
void standard_output_line(const char* text);
void standard_error_line(const char* text);

// The name the program's own lines begin with: start-up sets it from argv[0]; "lumeq" before.
void set_program_name(const std::string& name);
// "<program>: <message>" on standard error: how the program itself reports a problem with how
// it was started or run (an option, a setting, a recording, the end of standard input).
void program_error_line(const std::string& message);

// "Error: <where>: <detail>.\n", the console's error format; both texts are arguments, never a
// format. A null text counts as empty.
std::string console_error_text(const char* where, const char* detail);
// Prints console_error_text(where, detail) on the console.
void console_error(const char* where, const char* detail);
