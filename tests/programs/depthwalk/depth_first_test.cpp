// depthwalk's driver: the events it sends for typed graphs, its count limit and its line parsing.
#include "programs/depthwalk/depth_first.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/events/algo_animator.h"
#include "framework/shell/print.h"

namespace {

// Writes every event to standard error as one line and ends the process with exit code 0 when
// the event stop_at has arrived stop_count times, so the endless "WAIT" loop can be observed.
class Recorder : public AlgoAnimator {
 public:
  Recorder(const char* stop_at, int stop_count) : stop_at_(stop_at), stop_count_(stop_count) {}
  int HandleAlgoEvt() override {
    const std::string name = eventName;
    std::string line = name;
    char value[64];
    auto ints = [&](int n) {
      for (int i = 0; i < n; ++i) {
        std::snprintf(value, sizeof value, " %d", intParams[i]);
        line += value;
      }
    };
    if (name == "INIT") {
      line += std::string(" ") + stringParams[0];
    } else if (name == "VERTEX") {
      std::snprintf(value, sizeof value, " %d %g %g", intParams[0], doubleParams[0], doubleParams[1]);
      line += value;
    } else if (name == "EDGE") {
      ints(3);
    } else if (name == "NEW_COMP" || name == "VISIT") {
      ints(2);
    } else if (name == "BACKTRACK" || name == "DONE") {
      ints(1);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (name == stop_at_ && ++seen_ == stop_count_) {
      std::fprintf(stderr, "STOP\n");
      std::fflush(stderr);
      std::exit(0);  // runs the atexit handler that shows the console
    }
    return 1;
  }

 private:
  std::string stop_at_;
  int stop_count_;
  int seen_ = 0;
};

// Everything in the console, line by line, so a test can see the prompts and messages.
std::string console_text() {
  platform::Window* edit = console_edit_window();
  if (edit == nullptr) return "";
  std::string text;
  const int lines = static_cast<int>(platform::send_message(edit, platform::EDIT_GETLINECOUNT, 0, 0));
  for (int i = 0; i < lines; ++i) {
    char buffer[1024];
    const std::uint16_t capacity = sizeof buffer - 1;
    std::memcpy(buffer, &capacity, sizeof capacity);
    const auto n = platform::send_message(edit, platform::EDIT_GETLINE, i,
                                          reinterpret_cast<platform::MessageParam>(buffer));
    text.append(buffer, static_cast<std::size_t>(n));
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

[[noreturn]] void run(const std::string& input, const char* stop_at = "WAIT", int stop_count = 3) {
  // Opened first, so that the window system is set up before the handler is registered and is
  // still there when the handler runs at exit.
  console_open(0, 0, 500, 400);
  std::atexit([] {
    std::fprintf(stderr, "CONSOLE\n%s\nEND\n", console_text().c_str());
    std::fflush(stderr);
  });
  console_set_input_text(input.c_str());
  static Recorder* recorder = nullptr;
  recorder = new Recorder(stop_at, stop_count);
  run_depth_first(*recorder);
}

using testing::HasSubstr;

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct GraphCase {
  const char* what;
  std::string input;
  std::string events;  // from INIT on, up to the third WAIT
};

TEST(DepthFirstDeathTest, EventSequencesOfTypedGraphs) {
  const std::string path3 = "INIT Depth First Search\nVERTEX 0 0.1 0.1\nVERTEX 1 0.5 0.5\nVERTEX 2 0.9 0.9\n";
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
    EXPECT_EXIT(run(c.input), testing::ExitedWithCode(0), HasSubstr(c.events));
  }
}

TEST(DepthFirstDeathTest, PromptsAppearInTheConsole) {
  EXPECT_EXIT(run("1\n0.5 0.5\n0\n"), testing::ExitedWithCode(0),
              HasSubstr("CONSOLE\nYou should use an input file for this program\n\nHow many vertices?\n1\n"
                        "Enter the locations\n0.5 0.5\n"
                        "Enter the adjacency matrix, one element per line, in row-major order\n0\n\nEND\n"));
}

TEST(DepthFirstDeathTest, CountLimit) {
  for (const char* count : {"101\n", "99999999999\n"}) {
    SCOPED_TRACE(count);
    EXPECT_EXIT(run(count), testing::ExitedWithCode(0),
                testing::AllOf(HasSubstr("How many vertices?\n" + std::string(count, std::strlen(count) - 1) +
                                         "\nToo many vertices.  Try a smaller number.\n\nEND\n"),
                               testing::Not(HasSubstr("INIT"))));
  }
  // Exactly 100 is accepted: the view is initialised.
  EXPECT_EXIT(run("100\n", "INIT", 1), testing::ExitedWithCode(0),
              HasSubstr("INIT Depth First Search\nSTOP\n"));
}

TEST(DepthFirstParsing, IntegerLines) {
  struct Case {
    const char* line;
    int result;
    int value;
  };
  for (const Case c : {Case{"7", 1, 7}, Case{"  -12 34", 1, -12}, Case{"", -1, 99},
                       Case{" \t", -1, 99}, Case{"x1", 0, 99}, Case{"-", 0, 99},
                       Case{"99999999999", 1, 2147483647}, Case{"-99999999999", 1, -2147483647 - 1},
                       Case{"12abc", 1, 12}}) {
    SCOPED_TRACE(c.line);
    int value = 99;
    EXPECT_EQ(scan_int_line(c.line, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST(DepthFirstParsing, LocationLines) {
  struct Case {
    const char* line;
    int result;
    double x, y;
  };
  for (const Case c : {Case{"0.25 0.75", 2, 0.25, 0.75}, Case{"1 2 3", 2, 1, 2},
                       Case{"", -1, 9, 9}, Case{"0.5", 1, 0.5, 9}, Case{"nan 1", 0, 9, 9},
                       Case{"1 -inf", 1, 1, 9}, Case{"1e308 0", 0, 9, 9},
                       Case{"1000 -1000", 2, 1000, -1000}, Case{"1000.5 0", 0, 9, 9}}) {
    SCOPED_TRACE(c.line);
    double x = 9, y = 9;
    EXPECT_EQ(scan_location_line(c.line, &x, &y), c.result);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
