// The headless run: Start at Fast, standard input as the only keyboard, and its two endings.
#include "framework/shell/headless_run.h"

#include <string>

#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "framework/shell/run_watch.h"
#include "platform/host/host.h"

namespace {

bool active = false;

void on_run_end() { program_exit(0); }

void on_input_end() {
  program_error_line("standard input ended while the program waits for a line");
  program_exit(2);
}

}  // namespace

void begin_headless_run() {
  active = true;
  watch_run_end(on_run_end);
  // The windows are never looked at: what the views show reaches the history and the
  // recording from the views themselves, so the host need not keep a copy of every present.
  platform::host().set_read_back(false);
  console_set_headless_input(on_input_end);
  // As a person would: the speed bar to Fast (no delay after a frame), then Start.
  control_set_speed(100);
  control_resume();
}

bool headless_run_active() { return active; }

void headless_wait_for_a_person(const char* what) {
  if (!active) return;
  program_error_line(std::string("the program waits for ") + what + ", which cannot come without a display");
  program_exit(2);
}
