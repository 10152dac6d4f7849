// Traces and replays on a real X display: a replay waits for Start like a run from the console,
// shows the search and stays until Quit; a trace interrupted by SIGINT, SIGTERM or SIGHUP is
// still put in place, whole up to the moment it stopped.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/events/trace_file.h"
#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"
#include "tests/support/example_file.h"

namespace {

using e2e::Session;

constexpr const char* kDepthTitle = "GraphView: Depth First Search";

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TraceOnScreen : public e2e::OnScreen<> {};

TEST_F(TraceOnScreen, AReplayWaitsForStartShowsTheSearchAndQuits) {
  const std::string input = example_file::read_example("graph-small.txt");
  const std::string trace = e2e::write_temp_file("");
  {
    e2e::ProgramRun traced(e2e::binary("depthwalk"), e2e::write_temp_file(input),
                           std::vector<std::string>{"--headless", "--trace", trace}, false);
    ASSERT_EQ(traced.wait_exit(60000), 0) << traced.err();
  }
  Session s("depthwalk", "", true, e2e::StandardStreams::Files, {"--replay", trace});
  ASSERT_NE(s.panel, 0u);
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  e2e::Graph graph = e2e::parse_graph(input);
  e2e::reach_depth_first(graph);
  // Paused, as every program starts: the search is not shown before Start.
  const auto before = e2e::settled_shot(view);
  ASSERT_TRUE(before.has_value());
  EXPECT_NE(e2e::final_picture_problem(*before, graph.vertices), "");
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  EXPECT_TRUE(e2e::view_shows(view, graph.vertices));
  // At the end of the trace it waits as the program's own loop does: Quit ends it.
  s.expect_quits_cleanly();
}

class TraceInterrupted : public e2e::OnScreen<testing::TestWithParam<int>> {};

TEST_P(TraceInterrupted, TheTraceIsPutInPlaceWholeUpToTheSignal) {
  const int signal_number = GetParam();
  const std::string dir = testing::TempDir() + "lumeq-trace-signal-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string trace = dir + "/run.jsonl";
  // Paused before the first frame: the registrations and the first event have been made.
  Session s("depthwalk", e2e::write_temp_file(example_file::read_example("graph-small.txt")), true,
            e2e::StandardStreams::Files, {"--trace", trace});
  ASSERT_NE(s.wait_for_view(kDepthTitle), 0u);
  const std::string partial = trace + ".partial-" + std::to_string(s.run.pid());
  EXPECT_TRUE(std::filesystem::exists(partial));
  EXPECT_FALSE(std::filesystem::exists(trace));
  ASSERT_EQ(kill(s.run.pid(), signal_number), 0);
  // Ended as a shell shows a process that signal ended.
  EXPECT_EQ(s.run.wait_exit(10000), 128 + signal_number);
  EXPECT_FALSE(std::filesystem::exists(partial));
  const std::string written = bytes_of(trace);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');
  EXPECT_NE(written.find("{\"register\":\"WAIT\"}\n{\"event\":\"INIT\",\"values\":[\"Depth First Search\"],\"frame\":0}\n"),
            std::string::npos)
      << written;
  Trace read;
  std::string error;
  EXPECT_TRUE(read_trace(trace, &read, &error)) << error;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BySignal, TraceInterrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

}  // namespace
