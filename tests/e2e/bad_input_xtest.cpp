// Bad input files given to the graph programs as a user would give them: letters for numbers,
// empty and very long lines, control bytes, non-finite and huge locations, vertex counts out of
// range, a matrix cut short and a binary file. Each case ends in the picture that the readable
// part of the input gives (or a clean exit), with nothing on standard output or error but the
// too-many-vertices line; in the sanitized build this also means no sanitizer finding.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::GraphVertex;
using e2e::server;
using e2e::Session;

enum class Outcome {
  ExitsByItself,  // the program ends on its own with exit code 0
  Searches,       // the view ends with the expected vertices
  EmptyView,      // the view opens and stays white: no vertices
};

struct BadInput {
  const char* name;
  const char* program;
  std::string bytes;
  Outcome outcome;
  std::vector<GraphVertex> vertices;  // as shown at the end (Searches)
  std::vector<std::string> then_typed = {};  // lines typed by hand once the file has run out
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// All the bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes_of(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::string repeated(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::string zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "0\n";
  return s;
}

// In breadthwalk vertex 1 is reached only through the edge 0 -> 1, so these cases also show
// that the matrix entries were taken from the right lines.
const std::vector<BadInput>& cases() {
  static const std::vector<BadInput> all = {
      {"LettersForTheCount", "depthwalk", "abc\n", Outcome::EmptyView, {}},
      {"NegativeCount", "depthwalk", "-5\n0.5 0.5\n", Outcome::EmptyView, {}},
      {"CountAboveTheLimit", "depthwalk", "101\n", Outcome::ExitsByItself, {}},
      {"CountBeyondInt", "breadthwalk", "99999999999\n", Outcome::ExitsByItself, {}},
      // A location that does not scan keeps the zeroed position.
      {"LettersForALocation", "depthwalk", "2\nx y\n0.5 0.5\n0\n1\n1\n0\n", Outcome::Searches,
       {{0, 0, true}, {0.5, 0.5, true}}},
      // Empty lines are lines: each answers one read and leaves its entry 0.
      {"EmptyLines", "breadthwalk", "2\n0.3 0.5\n0.7 0.5\n\n1\n\n0\n", Outcome::Searches,
       {{0.3, 0.5, true}, {0.7, 0.5, true}}},
      // The console takes the first 399 characters of a line; the rest is not a further line.
      {"TenThousandCharacterLocation", "breadthwalk", "2\n0.3 0.5 " + repeated('x', 10000) + "\n0.7 0.5\n0\n1\n0\n0\n",
       Outcome::Searches, {{0.3, 0.5, true}, {0.7, 0.5, true}}},
      {"TenThousandDigitEntry", "breadthwalk", "2\n0.3 0.5\n0.7 0.5\n0\n" + repeated('1', 10000) + "\n0\n0\n",
       Outcome::Searches, {{0.3, 0.5, true}, {0.7, 0.5, true}}},
      // What a person cannot type is left out of the typed line.
      {"NulAndControlBytes", "breadthwalk",
       bytes_of("2\n0.3\0 0.5\n0.7\x07\x08 0.5\r\n\x1b\n1\x01\n0\n0\n"), Outcome::Searches,
       {{0.3, 0.5, true}, {0.7, 0.5, true}}},
      // Non-finite and huge values are not locations: those coordinates stay 0.
      {"NanInfAndHugeLocations", "depthwalk", "3\nnan 0.5\n0.5 inf\n1e308 1e308\n" + zeros(9), Outcome::Searches,
       {{0, 0, true}, {0.5, 0, true}, {0, 0, true}}},
      // The file ends inside the matrix: the program waits for the keyboard, and typed lines
      // go on where the file stopped.
      {"TooFewMatrixLines", "breadthwalk", "2\n0.3 0.5\n0.7 0.5\n0\n1\n", Outcome::Searches,
       {{0.3, 0.5, false}, {0.7, 0.5, false}}, {"0", "0"}},
  };
  return all;
}

class GraphProgramBadInput : public ::testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
    ASSERT_TRUE(server().started()) << server().error();
  }

  static std::string view_title(const char* program) {
    return std::string("GraphView: ") + (std::string(program) == "depthwalk" ? "Depth" : "Breadth") + " First Search";
  }

  static bool all_white(const platform::Surface& shot) {
    const e2e::DrawingArea a = e2e::DrawingArea::of_view(shot.width(), shot.height());
    for (int y = a.top; y < a.top + a.height; ++y) {
      for (int x = a.left; x < a.left + a.width; ++x) {
        if (shot.pixel(x, y) != platform::rgb(255, 255, 255)) return false;
      }
    }
    return true;
  }

  // Runs the input to its end state; the session is left running unless it ended by itself.
  static void run_case(const BadInput& c, Session& s) {
    if (c.outcome == Outcome::ExitsByItself) {
      const std::optional<int> code = s.run.wait_exit(15000);
      ASSERT_TRUE(code.has_value()) << "the program did not end";
      EXPECT_EQ(*code, 0);
      return;
    }
    const xvfb::XWindowId view = s.wait_for_view(view_title(c.program));
    ASSERT_NE(view, 0u) << "no view window";
    ASSERT_TRUE(s.click_panel(e2e::kStartButton));
    if (c.outcome == Outcome::EmptyView) {
      const auto settled = e2e::settled_shot(view);
      ASSERT_TRUE(settled.has_value());
      EXPECT_TRUE(all_white(*settled)) << "something is drawn: " << e2e::keep_shot(*settled, c.name);
    } else {
      ASSERT_TRUE(e2e::view_shows(view, c.vertices));
    }
    if (!c.then_typed.empty()) {
      for (const std::string& line : c.then_typed) {
        ASSERT_TRUE(server().type(line));
        ASSERT_TRUE(server().key("Return"));
      }
      std::vector<GraphVertex> searched = c.vertices;
      for (GraphVertex& v : searched) v.reached = true;
      EXPECT_TRUE(e2e::view_shows(view, searched)) << "the typed lines did not complete the graph";
    }
    EXPECT_TRUE(s.run.running()) << "the program ended by itself";
    const std::optional<int> code = s.quit();
    ASSERT_TRUE(code.has_value()) << "Quit did not end the program";
    EXPECT_EQ(*code, 0);
  }
};

TEST_P(GraphProgramBadInput, GivesTheReadablePartsAndEndsCleanly) {
  const BadInput& c = GetParam();
  // A program that ends by itself may do so before its windows could be found.
  Session s(c.program, e2e::write_temp_file(c.bytes), c.outcome != Outcome::ExitsByItself);
  ASSERT_TRUE(s.run.started());
  run_case(c, s);
  // A count above the limit ends the program at once: the console's line is repeated on
  // standard error, where the user can still read it.
  EXPECT_EQ(s.run.err(), c.outcome == Outcome::ExitsByItself ? "Too many vertices.  Try a smaller number.\n" : "");
  EXPECT_EQ(s.run.out(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, GraphProgramBadInput, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// A binary file by mistake (the program itself): its first "line" is no number, so the graph is
// empty and the rest of the file is never read.
TEST(GraphProgramBinaryInput, ProgramFileAsInputGivesAnEmptyGraph) {
  if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
  ASSERT_TRUE(server().started()) << server().error();
  Session s("depthwalk", e2e::binary("depthwalk"));
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  const auto settled = e2e::settled_shot(view);
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(e2e::green_spot(*settled).count, 0);
  const std::optional<int> code = s.quit();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(s.run.err(), "");
  EXPECT_EQ(s.run.out(), "");
}

}  // namespace
