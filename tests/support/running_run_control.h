// Run control as tests of views and animators want it: set up, running rather than paused, with
// no step pending and no delay between frames, so an event's frames go through at once.
#pragma once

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

}  // namespace run_control_test
