// The programs started as launchers and service managers may start them: standard input closed,
// standard output and error closed, or both a pipe nobody reads any more. None of it crashes,
// ends or confuses a program: the keyboard drives it, and a closed input reads as no input file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::server;
using e2e::StandardStreams;

enum class Outcome {
  Searches,  // a graph of one vertex, typed, is searched to its end; Quit ends with exit code 0
  Queries,   // the typed seed opens timequery's view; Quit ends with exit code 0
  Exits,     // a count above the limit ends the program by itself with exit code 0
};

struct StreamsCase {
  const char* name;
  const char* program;
  StandardStreams streams;
  const char* first_line;  // typed by hand at the first prompt
  Outcome outcome;
};

void PrintTo(const StreamsCase& c, std::ostream* os) { *os << c.name; }

bool type_line(const std::string& line) { return server().type(line) && server().key("Return"); }

// Whether the console shows text (white on black) in its first lines: the prompt is there and
// the read that follows it has begun.
bool shows_a_prompt(const platform::Surface& shot) {
  for (int y = 0; y < 4 * e2e::kCharHeight && y < shot.height(); ++y) {
    for (int x = 0; x < 200 && x < shot.width(); ++x) {
      if (platform::red_of(shot.pixel(x, y)) > 128) return true;
    }
  }
  return false;
}

const std::vector<StreamsCase>& cases() {
  static const std::vector<StreamsCase> all = {
      {"DepthwalkWithoutInput", "depthwalk", StandardStreams::InputClosed, "1", Outcome::Searches},
      {"BreadthwalkWithoutInput", "breadthwalk", StandardStreams::InputClosed, "1", Outcome::Searches},
      {"TimequeryWithoutInput", "timequery", StandardStreams::InputClosed, "30414", Outcome::Queries},
      {"DepthwalkWithoutOutputs", "depthwalk", StandardStreams::OutputsClosed, "1", Outcome::Searches},
      {"BreadthwalkWithoutOutputs", "breadthwalk", StandardStreams::OutputsClosed, "1", Outcome::Searches},
      {"TimequeryWithoutOutputs", "timequery", StandardStreams::OutputsClosed, "30414", Outcome::Queries},
      {"DepthwalkOutputsToNobody", "depthwalk", StandardStreams::OutputsToNobody, "1", Outcome::Searches},
      // The too-many-vertices line goes to standard error: written to nowhere, it must not end
      // the program any other way than the one it asks for.
      {"TooManyVerticesWithoutOutputs", "depthwalk", StandardStreams::OutputsClosed, "101", Outcome::Exits},
      {"TooManyVerticesToNobody", "breadthwalk", StandardStreams::OutputsToNobody, "101", Outcome::Exits},
  };
  return all;
}

using StandardStreamsOfALauncher = e2e::OnScreen<::testing::TestWithParam<StreamsCase>>;

TEST_P(StandardStreamsOfALauncher, TheKeyboardDrivesTheProgram) {
  const StreamsCase& c = GetParam();
  e2e::Session s(c.program, "", true, c.streams);
  ASSERT_NE(s.console, 0u) << "no console";
  // A closed descriptor is given /dev/null before anything else can take its number: the
  // display's socket as standard input would be read as typed lines.
  const std::vector<int> closed = c.streams == StandardStreams::InputClosed     ? std::vector<int>{0}
                                  : c.streams == StandardStreams::OutputsClosed ? std::vector<int>{1, 2}
                                                                                : std::vector<int>{};
  for (const int fd : closed) EXPECT_EQ(s.run.descriptor_target(fd), "/dev/null") << "descriptor " << fd;
  ASSERT_TRUE(e2e::shoot_until(s.console, shows_a_prompt, 10000).has_value()) << "no prompt in the console";
  ASSERT_TRUE(type_line(c.first_line));
  switch (c.outcome) {
    case Outcome::Exits: {
      const std::optional<int> code = s.run.wait_exit(15000);
      ASSERT_TRUE(code.has_value()) << "the program did not end";
      EXPECT_EQ(*code, 0) << "ended by signal " << s.run.end_signal();
      return;
    }
    case Outcome::Searches: {
      const char* title = std::string(c.program) == "depthwalk" ? "GraphView: Depth First Search"
                                                                : "GraphView: Breadth First Search";
      const xvfb::XWindowId view = s.wait_for_view(title);
      ASSERT_NE(view, 0u) << "the typed count did not open the view";
      // The locations are read once Start lets the first frame go; the vertex drawn shows
      // that the matrix entry's read has begun.
      ASSERT_TRUE(s.click_panel(e2e::kStartButton));
      ASSERT_TRUE(type_line("0.5 0.5"));
      ASSERT_TRUE(e2e::view_shows(view, {{0.5, 0.5, false}})) << "the typed location is not drawn";
      ASSERT_TRUE(type_line("0"));
      EXPECT_TRUE(e2e::view_shows(view, {{0.5, 0.5, true}})) << "the typed graph was not searched";
      break;
    }
    case Outcome::Queries:
      ASSERT_NE(s.wait_for_view("Queries on Time Sensitive Data Using a Super Cached Data Base"), 0u)
          << "the typed seed did not open the view";
      break;
  }
  const std::optional<int> code = s.quit();
  ASSERT_TRUE(code.has_value()) << "Quit did not end the program";
  EXPECT_EQ(*code, 0) << "ended by signal " << s.run.end_signal();
  if (c.streams == StandardStreams::InputClosed) {
    EXPECT_EQ(s.run.err(), "");
    EXPECT_EQ(s.run.out(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, StandardStreamsOfALauncher, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StreamsCase>& info) { return std::string(info.param.name); });

}  // namespace
