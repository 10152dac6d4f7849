// breadthwalk's driver: the events it sends for typed graphs, from the prompts to the idle loop.
#include "programs/breadthwalk/breadth_first.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/graph/event_recorder.h"

namespace {

using graph_test::repeat;
using testing::HasSubstr;

// Checks the breadth-first driver by the exact lines its events leave on standard error. Each
// EXPECT_EXIT runs the driver in a child process, where run types the graph into the console and a
// recorder writes one line per event. The driver idles forever after a search, so the recorder
// ends the process with code 0 at the stop_count-th stop_at event, and the parent then matches the
// output.
[[noreturn]] void run(const std::string& input, const char* stop_at = "WAIT", int stop_count = 3) {
  graph_test::run_recorded(run_breadth_first, input, stop_at, stop_count);
}

struct GraphCase {
  const char* what;
  // The vertex count, one location line per vertex, then the adjacency matrix row by row: three
  // vertices need 1 + 3 + 9 lines.
  std::string input;
  std::string events;  // from the last VERTEX on, up to the third WAIT
};

TEST(BreadthFirstDeathTest, EventSequencesOfTypedGraphs) {
  // The second number of VISIT and NEW_COMP is how many vertices have been discovered so far. In
  // the star, vertex 0 discovers 1, 2 and 3 in a row, so its neighbours are all processed with the
  // count already at 4. The one-way matrix 0 0 1 0 holds only the edge from 1 to 0, so a search
  // from 0 never visits 1.
  const std::vector<GraphCase> cases = {
      {"three-vertex path", "3\n0.1 0.1\n0.5 0.5\n0.9 0.9\n0\n1\n0\n1\n0\n1\n0\n1\n0\n",
       "VERTEX 2 0.9 0.9\nEDGE 0 0 1\nEDGE 1 1 0\nEDGE 2 1 2\nEDGE 3 2 1\nVISIT 0 1\n"
       "NEW_COMP 0 1\nVISIT 1 2\nBACKTRACK 0\nEND_COMP\nDONE 0\n"
       "NEW_COMP 1 2\nVISIT 2 3\nBACKTRACK 1\nEND_COMP\nDONE 1\n"
       "NEW_COMP 2 3\nEND_COMP\nDONE 2\nWAIT\nWAIT\nWAIT\nSTOP\n"},
      {"vertex 1 is unreachable", "3\n0.1 0.1\n0.5 0.5\n0.9 0.9\n0\n0\n1\n0\n0\n0\n1\n0\n0\n",
       "VERTEX 2 0.9 0.9\nEDGE 0 0 2\nEDGE 1 2 0\nVISIT 0 1\nNEW_COMP 0 1\nVISIT 2 2\n"
       "BACKTRACK 0\nEND_COMP\nDONE 0\nNEW_COMP 2 2\nEND_COMP\nDONE 2\nWAIT\nWAIT\nWAIT\nSTOP\n"},
      {"a star is discovered before any leaf is processed",
       "4\n0.5 0.5\n0.2 0.2\n0.8 0.2\n0.5 0.9\n0\n1\n1\n1\n1\n0\n0\n0\n1\n0\n0\n0\n1\n0\n0\n0\n",
       "VERTEX 3 0.5 0.9\nEDGE 0 0 1\nEDGE 1 0 2\nEDGE 2 0 3\nEDGE 3 1 0\nEDGE 4 2 0\nEDGE 5 3 0\n"
       "VISIT 0 1\nNEW_COMP 0 1\nVISIT 1 2\nBACKTRACK 0\nVISIT 2 3\nBACKTRACK 0\nVISIT 3 4\n"
       "BACKTRACK 0\nEND_COMP\nDONE 0\nNEW_COMP 1 4\nEND_COMP\nDONE 1\nNEW_COMP 2 4\nEND_COMP\n"
       "DONE 2\nNEW_COMP 3 4\nEND_COMP\nDONE 3\nWAIT\n"},
      {"a one-way edge is followed only forwards", "2\n0.2 0.2\n0.8 0.8\n0\n0\n1\n0\n",
       "VERTEX 1 0.8 0.8\nEDGE 0 1 0\nVISIT 0 1\nNEW_COMP 0 1\nEND_COMP\nDONE 0\nWAIT\n"},
  };
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(run(c.input), testing::ExitedWithCode(0), HasSubstr(c.events));
  }
}

// Without vertices there is no vertex 0 to start from: the view still opens, then the program
// idles without a search.
TEST(BreadthFirstDeathTest, NoVerticesMeansNoSearch) {
  // Zero, a negative number and text that is no number must behave alike. WAIT directly after INIT
  // shows that no vertex or search event came in between.
  for (const char* count : {"0\n", "-3\n", "none\n"}) {
    SCOPED_TRACE(count);
    EXPECT_EXIT(run(count), testing::ExitedWithCode(0),
                HasSubstr("INIT Breadth First Search\nWAIT\nWAIT\nWAIT\nSTOP\n"));
  }
}

TEST(BreadthFirstDeathTest, SharesTheInputAndCountLimitOfTheSearchPrograms) {
  // One above the limit. No INIT may appear, so the recorder never gets to stop anything and the
  // exit with code 0 has to come from the driver.
  EXPECT_EXIT(run("101\n"), testing::ExitedWithCode(0),
              testing::AllOf(HasSubstr("CONSOLE\nYou should use an input file for this program\n\n"
                                       "How many vertices?\n101\n"
                                       "Too many vertices.  Try a smaller number.\n"),
                             testing::Not(HasSubstr("INIT"))));
  EXPECT_EXIT(run("1\n0.5 0.5\n0\n"), testing::ExitedWithCode(0),
              HasSubstr("INIT Breadth First Search\nVERTEX 0 0.5 0.5\nVISIT 0 1\nNEW_COMP 0 1\n"
                        "END_COMP\nDONE 0\nWAIT\n"));
}

}  // namespace
