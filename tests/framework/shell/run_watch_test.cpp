// Watching a run from outside: the first accepted event starts it as a click on Start would, and
// the end is told once, at the second "WAIT" (the first has brought the windows up to date).
#include "framework/shell/run_watch.h"

#include <gtest/gtest.h>

#include "framework/events/algo_animator.h"
#include "framework/events/event_errors.h"
#include "framework/shell/run_control.h"
#include "tests/support/fresh_framework.h"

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
    ends = 0;
    animator_.AlgoEvtRegister("STEP", "d");
    animator_.AlgoEvtRegister("WAIT", nullptr);
  }
  void TearDown() override {
    // Drops the callback, so that events in a later test do not reach count_end.
    watch_run(false, nullptr);
    FreshFrameworkTest::TearDown();
  }
  Quiet animator_;
};

TEST_F(RunWatchTest, StartsWithTheFirstEventAndEndsOnceAtTheSecondWait) {
  watch_run(true, count_end);
  // Setting the watch does not itself start the run; the first STEP does.
  EXPECT_EQ(run_control().paused, 1);
  animator_.SendAlgoEvt("STEP", 1);
  EXPECT_EQ(run_control().paused, 0);
  animator_.SendAlgoEvt("STEP", 2);
  EXPECT_EQ(run_control().paused, 0) << "only the first event starts the run";
  animator_.SendAlgoEvt("WAIT");
  EXPECT_EQ(ends, 0);
  animator_.SendAlgoEvt("WAIT");
  EXPECT_EQ(ends, 1);
  // Two more waits make another pair, which shows that the count does not begin again after the
  // end was told.
  animator_.SendAlgoEvt("WAIT");
  animator_.SendAlgoEvt("WAIT");
  EXPECT_EQ(ends, 1);
}

TEST_F(RunWatchTest, RefusedEventsNeitherStartNorCount) {
  watch_run(true, count_end);
  testing::internal::CaptureStdout();
  animator_.SendAlgoEvt("NO_SUCH_EVENT");
  animator_.SendAlgoEvt("NO_SUCH_EVENT");
  // Called before the capture ends, so that anything it prints stays out of the test output.
  end_algo_error_repeats();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(run_control().paused, 1);
  animator_.SendAlgoEvt("WAIT");
  animator_.SendAlgoEvt("WAIT");
  // Two refused events and then two waits give one end.
  EXPECT_EQ(ends, 1);
}

TEST_F(RunWatchTest, WatchingOnlyTheEndLeavesThePauseToTheUser) {
  watch_run(false, count_end);
  animator_.SendAlgoEvt("STEP", 1);
  animator_.SendAlgoEvt("WAIT");
  animator_.SendAlgoEvt("WAIT");
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_EQ(ends, 1);
}

}  // namespace
