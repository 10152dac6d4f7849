// Whole runs of depthwalk on the headless host, typed from the example files: every vertex ends
// a black disc, every edge is drawn once, the cursor is hidden and the clock is the sum of the
// events' budgets.
#include <gtest/gtest.h>

#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "programs/depthwalk/depth_first.h"
#include "tests/programs/graph/whole_run.h"

int program_main(int, char**) {
  control_resume();
  run_depth_first(*graph_test::checked_run);
}

namespace {

TEST(DepthwalkRunDeathTest, ExampleGraphs) { graph_test::expect_example_runs_ok(); }

TEST(DepthwalkRunDeathTest, EveryFrameEqualsAFullRedraw) { graph_test::expect_every_frame_exact(); }

}  // namespace
