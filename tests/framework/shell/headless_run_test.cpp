// The headless run's ends that need no program: a wait that only a person at a display could end
// ends the run at once with one line and exit code 2, and outside a headless run nothing changes.
#include <gtest/gtest.h>

#include "framework/core/view.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/headless_run.h"
#include "platform/host/headless/headless_host.h"
#include "tests/support/running_run_control.h"

namespace {

[[noreturn]] void pick_headless() {
  run_control_test::run_frames_back_to_back();
  set_program_name("walker");
  begin_headless_run();
  View view;
  view.Open("pick", COORDS_FIXED, 300, 200);
  double x = 0, y = 0;
  view.PickPoint(&x, &y);
  std::exit(3);  // a pick cannot return: nothing clicks
}

TEST(HeadlessRunDeathTest, APickThatOnlyAClickCouldEndEndsTheRunWithOneLine) {
  EXPECT_EXIT(pick_headless(), ::testing::ExitedWithCode(2),
              "^walker: the program waits for a click in a view, which cannot come without a display\n$");
}

TEST(HeadlessRun, OutsideAHeadlessRunAPickWaitsForTheClick) {
  EXPECT_FALSE(headless_run_active());
  headless_wait_for_a_person("a click in a view");  // returns: nothing to end
  run_control_test::run_frames_back_to_back();
  View view;
  view.Open("pick", COORDS_FIXED, 300, 200);
  platform::headless::run_pending();
  platform::headless::click(view.window->drawingArea.window(), 10, 20);
  double x = -1, y = -1;
  EXPECT_EQ(view.PickPoint(&x, &y), 1);
  EXPECT_EQ(x, view.ToWorldX(10));
  EXPECT_EQ(y, view.ToWorldY(20));
  platform::headless::reset();
}

}  // namespace
