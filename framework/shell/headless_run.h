// A run without a display: it starts at once at full speed, takes its typed lines from standard
// input, and ends by itself once the program only waits (its endless "WAIT" loop) or needs a
// line that standard input no longer has.
#pragma once

#include <string>

// Events in a row without a frame after which the program counts as only waiting.
constexpr int kHeadlessIdleEvents = 1000;

// The control panel must exist: the run presses its Start and moves its speed to Fast, as a
// person would. program is the name the end-of-input line starts with.
void begin_headless_run(const std::string& program);
