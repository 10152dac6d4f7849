// Whole runs of breadthwalk on the headless host, typed from the example files: vertices
// reached from vertex 0 end black discs, the others stay rings, every edge is drawn once, the
// cursor is hidden and the clock is the sum of the events' budgets.
#include <gtest/gtest.h>

#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "programs/breadthwalk/breadth_first.h"
#include "tests/programs/graph/whole_run.h"

int program_main(int, char**) {
  control_resume();
  run_breadth_first(*graph_test::checked_run);
}

namespace {

TEST(BreadthwalkRunDeathTest, ExampleGraphs) { graph_test::expect_example_runs_ok(); }

TEST(BreadthwalkRunDeathTest, EveryFrameEqualsAFullRedraw) { graph_test::expect_every_frame_exact(); }

}  // namespace
