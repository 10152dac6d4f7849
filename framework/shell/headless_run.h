// A run without a display: it starts at once at full speed, takes its typed lines from standard
// input, and ends by itself once the program only waits (as run_watch.h tells) or needs a line
// that standard input no longer has.
#pragma once

// The control panel must exist: the run presses its Start and moves its speed to Fast, as a
// person would.
void begin_headless_run();

bool headless_run_active();
// For a wait that only a person at a display can end (what: "a click in a view"): in a headless
// run nothing ever will, so the program ends with one line and exit code 2 instead of waiting
// for ever. Does nothing outside a headless run.
void headless_wait_for_a_person(const char* what);
