// depthwalk's driver: the events it sends for typed graphs, its prompts and its count limit.
#include "programs/depthwalk/depth_first.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/programs/graph/event_recorder.h"

namespace {

using graph_test::repeat;

// Checks the depth-first driver through its event lines, its console text and its handling of the
// vertex count. Every check starts the driver in a child process by way of run, which types the
// input and ends the endless idle loop with code 0 once the chosen event has come often enough.
// Events are written as they happen, while the console text follows at exit, so one match on
// standard error can cover either or both.
[[noreturn]] void run(const std::string& input, const char* stop_at = "WAIT", int stop_count = 3) {
  graph_test::run_recorded(run_depth_first, input, stop_at, stop_count);
}

using testing::HasSubstr;

struct GraphCase {
  const char* what;
  std::string input;
  std::string events;  // from INIT on, up to the third WAIT
};

TEST(DepthFirstDeathTest, EventSequencesOfTypedGraphs) {
  // The opening lines shared by the cases that use these three locations.
  const std::string path3 = "INIT Depth First Search\nVERTEX 0 0.1 0.1\nVERTEX 1 0.5 0.5\nVERTEX 2 0.9 0.9\n";
  // The search starts again at every vertex not yet visited, so four vertices without edges give
  // four NEW_COMP and END_COMP pairs. A vertex is DONE only after all it leads to, hence DONE 2,
  // BACKTRACK 1, DONE 1 on the path. Any non-zero entry is an edge, as the 5 on the diagonal
  // shows. An unusable location value also ends the reading of its line: "nan 0.5" gives 0 0, but
  // "0.3 inf" keeps the 0.3.
  const std::vector<GraphCase> cases = {
      {"three-vertex path", "3\n0.1 0.1\n0.5 0.5\n0.9 0.9\n0\n1\n0\n1\n0\n1\n0\n1\n0\n",
       path3 +
           "EDGE 0 0 1\nEDGE 1 1 0\nEDGE 2 1 2\nEDGE 3 2 1\nNEW_COMP 0 0\nVISIT 0 1\nVISIT 1 2\n"
           "VISIT 2 3\nDONE 2\nBACKTRACK 1\nDONE 1\nBACKTRACK 0\nDONE 0\nEND_COMP\n"
           "WAIT\nWAIT\nWAIT\nSTOP\n"},
      {"four vertices, no edges",
       "4\n0 0\n0 1\n1 0\n1 1\n" + repeat("0\n", 16),
       "INIT Depth First Search\nVERTEX 0 0 0\nVERTEX 1 0 1\nVERTEX 2 1 0\nVERTEX 3 1 1\n"
       "NEW_COMP 0 0\nVISIT 0 1\nDONE 0\nEND_COMP\nNEW_COMP 1 1\nVISIT 1 2\nDONE 1\nEND_COMP\n"
       "NEW_COMP 2 2\nVISIT 2 3\nDONE 2\nEND_COMP\nNEW_COMP 3 3\nVISIT 3 4\nDONE 3\nEND_COMP\n"
       "WAIT\nWAIT\nWAIT\nSTOP\n"},
      {"diagonal entry is an edge but no self visit", "2\n0.2 0.2\n0.8 0.8\n5\n0\n0\n0\n",
       "INIT Depth First Search\nVERTEX 0 0.2 0.2\nVERTEX 1 0.8 0.8\nEDGE 0 0 0\n"
       "NEW_COMP 0 0\nVISIT 0 1\nDONE 0\nEND_COMP\nNEW_COMP 1 1\nVISIT 1 2\nDONE 1\nEND_COMP\n"
       "WAIT\nWAIT\nWAIT\nSTOP\n"},
      {"one-way edge to a visited vertex", "3\n0.1 0.1\n0.5 0.5\n0.9 0.9\n0\n0\n0\n0\n0\n0\n1\n0\n0\n",
       path3 +
           "EDGE 0 2 0\nNEW_COMP 0 0\nVISIT 0 1\nDONE 0\nEND_COMP\nNEW_COMP 1 1\nVISIT 1 2\n"
           "DONE 1\nEND_COMP\nNEW_COMP 2 2\nVISIT 2 3\nDONE 2\nEND_COMP\nWAIT\nWAIT\nWAIT\nSTOP\n"},
      {"a third number on a location line is discarded", "1\n0.25 0.75 0.5\n0\n",
       "INIT Depth First Search\nVERTEX 0 0.25 0.75\nNEW_COMP 0 0\nVISIT 0 1\nDONE 0\nEND_COMP\n"
       "WAIT\nWAIT\nWAIT\nSTOP\n"},
      {"unusable location values keep the targets", "4\nnan 0.5\n0.3 inf\n1e308 0.2\n-0.5 junk\n" + repeat("0\n", 16),
       "INIT Depth First Search\nVERTEX 0 0 0\nVERTEX 1 0.3 0\nVERTEX 2 0 0\nVERTEX 3 -0.5 0\n"},
      {"a count line that does not scan gives no vertices", "many\n",
       "INIT Depth First Search\nWAIT\nWAIT\nWAIT\nSTOP\n"},
      {"a negative count behaves like 0", "-5\n", "INIT Depth First Search\nWAIT\nWAIT\nWAIT\nSTOP\n"},
      {"a hugely negative count behaves like 0", "-99999999999\n",
       "INIT Depth First Search\nWAIT\nWAIT\nWAIT\nSTOP\n"},
  };
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected text is one unbroken run of lines, so an extra event in the middle fails the
    // match just as a missing one does.
    EXPECT_EXIT(run(c.input), testing::ExitedWithCode(0), HasSubstr(c.events));
  }
}

TEST(DepthFirstDeathTest, PromptsAppearInTheConsole) {
  // The console holds the typed lines between the prompts, because input is echoed. The empty line
  // before END is the newline that the exit handler adds after the console text.
  EXPECT_EXIT(run("1\n0.5 0.5\n0\n"), testing::ExitedWithCode(0),
              HasSubstr("CONSOLE\nYou should use an input file for this program\n\nHow many vertices?\n1\n"
                        "Enter the locations\n0.5 0.5\n"
                        "Enter the adjacency matrix, one element per line, in row-major order\n0\n\nEND\n"));
}

TEST(DepthFirstDeathTest, CountLimit) {
  // The first count is just over the limit, and the second does not fit a 32-bit int, so it must
  // be refused too and not wrap to a small number. StartsWith demands that the message is the very
  // first output, ahead of any event. The typed count is matched without its newline, since the
  // text after it begins with one. The accepted count further down stops at INIT, so its input can
  // end after the count line.
  for (const char* count : {"101\n", "99999999999\n"}) {
    SCOPED_TRACE(count);
    // The console shows the line, and so does standard error, before the console dump.
    EXPECT_EXIT(run(count), testing::ExitedWithCode(0),
                testing::AllOf(testing::StartsWith("Too many vertices.  Try a smaller number.\nCONSOLE\n"),
                               HasSubstr("How many vertices?\n" + std::string(count, std::strlen(count) - 1) +
                                         "\nToo many vertices.  Try a smaller number.\n\nEND\n"),
                               testing::Not(HasSubstr("INIT"))));
  }
  // Exactly 100 is accepted: the view is initialised.
  EXPECT_EXIT(run("100\n", "INIT", 1), testing::ExitedWithCode(0),
              HasSubstr("INIT Depth First Search\nSTOP\n"));
}

}  // namespace
