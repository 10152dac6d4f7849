// Reading a number from a typed console line as "%d" would, but defined for every line.
#pragma once

// The result of a "%d" scan of the line: 1 with the number stored in value, 0 when the line
// does not start with a number (value kept), -1 when it holds nothing but blanks (value kept).
// A number beyond int saturates at int's ends instead of being undefined.
int scan_int_line(const char* line, int* value);
