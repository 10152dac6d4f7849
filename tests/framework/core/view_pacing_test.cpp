// How long frames take on the headless host's virtual clock: a frame lasts the speed bar's
// delay or one display refresh, whichever is longer, never the two added; a hidden view's
// frames take no time at all; a program polling for input wakes once a refresh.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "tests/framework/core/view_test_support.h"

namespace {

class PacingTest : public ViewTest {
 protected:
  // Virtual milliseconds that n frames of a moving box take at the given delay.
  std::uint64_t FramesTake(int n, int delay) {
    run_control().frame_delay = delay;
    Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1);
    box->Originate(view->time);
    const Action moves = Moves(n, 0.001, 0.0);
    box->Program(view->time, &moves);
    view->time = view->Animate(view->time, 2);  // settles the refresh clock
    const std::uint64_t before = platform::headless::clock_ms();
    view->time = view->Animate(view->time, n);
    return platform::headless::clock_ms() - before;
  }
};

TEST_F(PacingTest, AFrameTakesTheDelayOrOneRefreshWhicheverIsLonger) {
  struct Case {
    int delay;
    double frame_ms;  // what a frame must take on average
  } cases[] = {{0, 1000.0 / 60}, {10, 1000.0 / 60}, {42, 42}, {100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    const int n = 60;
    const double ms = static_cast<double>(FramesTake(n, c.delay));
    // The clock counts whole milliseconds; a refresh is 16 or 17 of them.
    EXPECT_NEAR(ms / n, c.frame_ms, 1.0 / n + 0.02);
  }
}

TEST_F(PacingTest, AHiddenViewsFramesWaitForNothing) {
  view->Hide();
  run_control().frame_delay = 100;
  const std::uint64_t before = platform::headless::clock_ms();
  view->time = view->Animate(view->time, 500);
  for (int i = 0; i < 100; ++i) view->time = view->AnimateOne(view->time);
  EXPECT_EQ(platform::headless::clock_ms(), before);
  EXPECT_EQ(view->time, 600);
}

TEST_F(PacingTest, PollingForInputWakesOncePerRefresh) {
  int wakes = 0;
  platform::headless::set_idle_hook([&] { ++wakes; });
  const std::uint64_t before = platform::headless::clock_ms();
  for (int i = 0; i < 120; ++i) view->PumpEvents();
  const std::uint64_t ms = platform::headless::clock_ms() - before;
  platform::headless::set_idle_hook(nullptr);
  EXPECT_EQ(wakes, 120);
  EXPECT_NEAR(static_cast<double>(ms), 2000.0, 17.0);
}

}  // namespace
