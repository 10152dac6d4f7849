// How long frames take on the headless host's virtual clock: a frame lasts the speed bar's
// delay or one display refresh, whichever is longer, never the two added, and is presented on
// its own however the host's waits end; a hidden view's frames take no time at all; a program
// polling for input wakes once a refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

// What each frame found once it was drawn: the presents of its window so far and the clock.
struct FrameSeen {
  int presents;
  std::uint64_t at_us;
};
std::vector<FrameSeen> frames_seen;
int last_frame_to_note = 0;

void note_frame(View* view, int frame, void*) {
  frames_seen.push_back({platform::headless::presented_frames(view->window->window()), platform::headless::clock_us()});
  if (frame < last_frame_to_note) view->AddTimerCallback(frame + 1, note_frame, nullptr);
}

// A frame is presented in the pump that waits for the next one's tick; a pump that came back
// before that tick would send two frames to the screen in one present. A host's waits for input
// may end short of their time (SDL's millisecond clock reads a millisecond ahead in part of
// every second), and then no less.
TEST_F(PacingTest, EveryFrameOfALongRunIsPresentedInARefreshOfItsOwn) {
  constexpr int kFrames = 10000;
  const double refresh_us = 1000000.0 / 60;
  for (const int early_us : {0, 1, 500, 999}) {
    SCOPED_TRACE(early_us);
    platform::headless::end_waits_early(early_us);
    run_control().frame_delay = 0;  // Fast
    Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1);
    box->Originate(view->time);
    // Back and forth by a few pixels: every frame changes the picture, so each has a present.
    std::vector<double> xs(kFrames + 2), ys(kFrames + 2, 0.0);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = i % 2 == 0 ? 0.01 : -0.01;
    const Action moves("MOVE", static_cast<int>(xs.size()), xs.data(), ys.data());
    box->Program(view->time, &moves);
    view->time = view->Animate(view->time, 2);  // settles the refresh clock
    frames_seen.clear();
    last_frame_to_note = view->time + kFrames - 1;
    view->AddTimerCallback(view->time, note_frame, nullptr);
    view->time = view->Animate(view->time, kFrames);
    ASSERT_EQ(frames_seen.size(), static_cast<std::size_t>(kFrames));
    int merged = 0, off_the_refresh = 0;
    for (int k = 1; k < kFrames; ++k) {
      if (frames_seen[k].presents != frames_seen[k - 1].presents + 1) ++merged;
      const double refreshes = static_cast<double>(frames_seen[k].at_us - frames_seen[0].at_us) / refresh_us;
      if (std::lround(refreshes) != k) ++off_the_refresh;
    }
    EXPECT_EQ(merged, 0) << "frames that did not have a present of their own";
    EXPECT_EQ(off_the_refresh, 0) << "frames not shown one refresh after the one before";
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
