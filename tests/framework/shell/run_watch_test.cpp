// The run's end: told once, when the program has sent a thousand events in a row, handled or
// refused, with no frame shown among them; a frame on the way starts the count again.
#include "framework/shell/run_watch.h"

#include <gtest/gtest.h>

#include "framework/core/view.h"
#include "framework/events/algo_animator.h"
#include "framework/events/event_errors.h"
#include "platform/host/headless/headless_host.h"
#include "tests/support/fresh_framework.h"
#include "tests/support/running_run_control.h"

namespace {

// Handles events without drawing or changing anything, so what the tests see comes from the watch
// alone.
class Quiet : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override { return 1; }
};

// The callback is a plain function with no context argument, so its count lives outside the
// fixture and SetUp clears it.
int ends = 0;
void count_end() { ++ends; }

class RunWatchTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    run_control_test::run_frames_back_to_back();
    ends = 0;
    animator_.AlgoEvtRegister("WAIT", nullptr);
  }
  void TearDown() override {
    watch_run_end(nullptr);
    FreshFrameworkTest::TearDown();
  }
  void send(int events, const char* name = "WAIT") {
    for (int i = 0; i < events; ++i) animator_.SendAlgoEvt(name);
  }
  Quiet animator_;
};

TEST_F(RunWatchTest, EndsOnceAtTheThousandthEventWithoutAFrame) {
  watch_run_end(count_end);
  send(RUN_IDLE_EVENTS - 1);
  EXPECT_EQ(ends, 0);
  send(1);
  EXPECT_EQ(ends, 1);
  send(RUN_IDLE_EVENTS * 2);
  EXPECT_EQ(ends, 1);
}

TEST_F(RunWatchTest, RefusedEventsCountAsWaitingToo) {
  // A driver looping on an event it never registered only waits as well.
  watch_run_end(count_end);
  testing::internal::CaptureStdout();
  send(RUN_IDLE_EVENTS / 2, "NO_SUCH_EVENT");
  end_algo_error_repeats();
  testing::internal::GetCapturedStdout();
  send(RUN_IDLE_EVENTS / 2);
  EXPECT_EQ(ends, 1);
}

TEST_F(RunWatchTest, AFrameShownStartsTheCountAgain) {
  View view;
  view.Open("watch", COORDS_FIXED, 200, 100);
  platform::headless::run_pending();
  watch_run_end(count_end);
  send(RUN_IDLE_EVENTS - 1);
  view.time = view.Animate(view.time, 1);
  send(RUN_IDLE_EVENTS - 1);
  EXPECT_EQ(ends, 0);
  send(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(RunWatchTest, NoWatcherNoEnd) {
  watch_run_end(count_end);
  watch_run_end(nullptr);
  send(RUN_IDLE_EVENTS);
  EXPECT_EQ(ends, 0);
}

}  // namespace
