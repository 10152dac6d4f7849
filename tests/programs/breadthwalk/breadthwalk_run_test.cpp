// Whole runs of breadthwalk on the headless host, typed from the example files: vertices
// reached from vertex 0 end black discs, the others stay rings, every edge is drawn once, the
// cursor is hidden and the clock is the sum of the events' budgets.
#include <gmock/gmock.h>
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

// graph-components.txt and graph-directed.txt leave vertices that cannot be reached from 0.
TEST(BreadthwalkRunDeathTest, ExampleGraphs) {
  for (const char* example : {"graph-small.txt", "graph-components.txt", "graph-directed.txt",
                              "graph-grid-25.txt"}) {
    SCOPED_TRACE(example);
    EXPECT_EXIT(graph_test::whole_run(example), testing::ExitedWithCode(0),
                testing::HasSubstr("WHOLE RUN OK"));
  }
}

}  // namespace
