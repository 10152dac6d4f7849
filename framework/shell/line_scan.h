// Reading typed console lines as "%d" and "%lf %lf" would, but defined for every line.
#pragma once

// The result of a "%d" scan of the line: 1 with the number stored in value, 0 when the line
// does not start with a number (value kept), -1 when it holds nothing but blanks (value kept).
// A number beyond int saturates at int's ends instead of being undefined.
int scan_int_line(const char* line, int* value);

// Locations are world coordinates; a view starts showing 0 to 1. A typed value that is not a
// number, infinite, or farther out than this is taken as a value that does not scan.
constexpr double MAX_LOCATION_MAGNITUDE = 1000.0;

// The result of a "%lf %lf" scan of the line (fields assigned, or -1 for a line with nothing on
// it); targets without a match keep their values. Unlike a scan, it is defined for every input:
// locations must be finite and within MAX_LOCATION_MAGNITUDE.
int scan_location_line(const char* line, double* x, double* y);
