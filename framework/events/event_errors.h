// Error lines of the algorithm-event layer: written to standard output one line at a time; only a
// flood of one line (a driver sending a bad event in an endless loop) is counted instead.
#pragma once

#include <initializer_list>

// The same error line this many times in a row is written every time; from the next one on the
// repeats are counted instead. Far more than a program that refuses a few sends ever writes, and
// few enough that a driver looping on a bad event cannot fill the disk.
inline constexpr long long ALGO_ERROR_LINES_IN_A_ROW = 100;

// Writes the pieces run together as one line, then a newline, and flushes; or, when the line has
// come ALGO_ERROR_LINES_IN_A_ROW times in a row already, counts it. The count is written when it
// reaches 10, 100, 1000 and so on, and once more (with the total) when another line comes or the
// process ends.
void algo_error_line(std::initializer_list<const char*> pieces);

// Writes the count of the current run of repeats, if there is one left to write, and forgets the
// line: the next error line starts a new run even when it is the same.
void end_algo_error_repeats();
