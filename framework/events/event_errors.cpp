// Error lines of the algorithm-event layer, every one written, except that a driver that sends a
// bad event in an endless loop writes a hundred lines and a few counts, not hundreds of megabytes.
#include "framework/events/event_errors.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "framework/shell/diagnostics.h"

namespace {

struct RepeatState {
  std::string line;        // the last line, without its newline
  long long in_a_row = 0;  // how often it came in a row, written or counted
  long long repeats = 0;   // how many of those were counted instead of written
  long long reported = 0;  // the count last written
  bool exit_hook = false;
};

RepeatState& state() {
  static auto* s = new RepeatState;  // never destroyed: the exit hook still reads it
  return *s;
}

void write_count(long long repeats, bool in_all) {
  char line[96];
  std::snprintf(line, sizeof line, "ERROR (repeated): the line above came %lld more time%s%s", repeats,
                repeats == 1 ? "" : "s", in_all ? " in all" : " so far");
  standard_output_line(line);
}

bool is_power_of_ten(long long n) {
  if (n < 10) return false;
  while (n % 10 == 0) n /= 10;
  return n == 1;
}

}  // namespace

void end_algo_error_repeats() {
  RepeatState& s = state();
  if (s.repeats != 0 && s.repeats != s.reported) write_count(s.repeats, true);
  s.line.clear();
  s.in_a_row = 0;
  s.repeats = 0;
  s.reported = 0;
}

void algo_error_line(std::initializer_list<const char*> pieces) {
  std::string line;
  for (const char* piece : pieces) line += piece;
  RepeatState& s = state();
  if (s.in_a_row != 0 && line == s.line) {
    if (++s.in_a_row <= ALGO_ERROR_LINES_IN_A_ROW) {
      standard_output_line(line.c_str());
      return;
    }
    ++s.repeats;
    if (is_power_of_ten(s.repeats)) {
      write_count(s.repeats, false);
      s.reported = s.repeats;
    }
    if (!s.exit_hook) {
      // The total of a run still going on when the program quits is written on the way out.
      s.exit_hook = true;
      std::atexit(end_algo_error_repeats);
    }
    return;
  }
  end_algo_error_repeats();
  standard_output_line(line.c_str());
  s.line = std::move(line);
  s.in_a_row = 1;
}
