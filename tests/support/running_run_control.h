// Run control as tests want it: set up, and either running with no step pending and no delay
// between frames, so an event's frames go through at once, or paused as a program starts.
#pragma once

#include "framework/graphics/view_window.h"
#include "framework/shell/run_control.h"

namespace run_control_test {

// init_run_control sets up only once per process, so each test puts the state back itself;
// a step left pending by an earlier test means nothing while running, and is cleared anyway.
inline void run_frames_back_to_back() {
  init_run_control();
  run_control().paused = 0;
  run_control().step_requested = 0;
  run_control().frame_delay = 0;
}

// Paused as a program starts, with pause handling on and no delay, and the plain run-control
// functions as the panel's callbacks (quit through the given function). Returns the state it
// replaced, for the test to put back.
inline RunControl hold_paused(void (*quit)()) {
  init_run_control();
  const RunControl saved = run_control();
  run_control().paused = 1;
  run_control().step_requested = 0;
  run_control().frame_delay = 0;
  run_control().pause_handling = 1;
  set_control_callbacks(toggle_pause, request_step, set_speed, hideViewWindow, quit);
  return saved;
}

}  // namespace run_control_test
