// A fixture that gives each test the framework's process-wide state as a program has it when
// start-up begins, and leaves it so for the next test: no windows, no control panel, run
// control paused with no step pending, no delay, pause handling on and no callbacks installed,
// and empty colour-code and text-code registries.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/code_registries.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"

namespace fresh_framework {

// A quit that returns, so that destroying a test's panel does not end the test program.
inline void quit_and_return() {}

inline void reset_framework_state() {
  init_run_control();
  set_control_callbacks(nullptr, nullptr, nullptr, nullptr, quit_and_return);
  platform::headless::reset();
  set_control_panel_window(nullptr);
  RunControl& rc = run_control();
  rc.paused = 1;
  rc.step_requested = 0;
  rc.frame_delay = 0;
  rc.pause_handling = 1;
  set_control_callbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
  reset_code_registries();
}

}  // namespace fresh_framework

class FreshFrameworkTest : public testing::Test {
 protected:
  void SetUp() override { fresh_framework::reset_framework_state(); }
  void TearDown() override { fresh_framework::reset_framework_state(); }
};
