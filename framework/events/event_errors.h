// Error lines of the algorithm-event layer: written to standard output one line at a time, and a
// line that comes again straight after itself is counted instead of written again.
#pragma once

#include <initializer_list>

// Writes the pieces run together as one line, then a newline, and flushes; or, when the line is
// the same as the previous error line, counts it. The count is written when it reaches 10, 100,
// 1000 and so on, and once more (with the total) when another line comes or the process ends.
void algo_error_line(std::initializer_list<const char*> pieces);

// Writes the count of the current run of repeats, if there is one left to write, and forgets the
// line: the next error line is written even when it is the same.
void end_algo_error_repeats();
