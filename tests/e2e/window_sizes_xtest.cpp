// Every window made as small as X allows or far larger than the screen, from outside, while the
// search runs: a window never grows beyond the screen (its pixels would cost memory and show
// nothing), none of it stops or breaks the program, and the view drawn again at a usable size
// shows the picture the search leaves.
#include <gtest/gtest.h>

#include <poll.h>

#include <iostream>
#include <ostream>
#include <string>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::server;

constexpr const char* kTitle = "GraphView: Depth First Search";
// Three vertices close together: a short search.
constexpr const char* kShortPath = "3\n0.2 0.2\n0.3 0.2\n0.3 0.3\n0\n1\n0\n1\n0\n1\n0\n1\n0\n";
// The tests' server: 1280 x 1024.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

struct SizeCase {
  const char* name;
  int width, height;                   // asked for from outside
  int expected_width, expected_height;  // what the windows then have
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

using WindowSizes = e2e::OnScreen<::testing::TestWithParam<SizeCase>>;

TEST_P(WindowSizes, StayWithinTheScreenAndTheProgramCarriesOn) {
  const SizeCase& c = GetParam();
  e2e::Session s("depthwalk", e2e::write_temp_file(kShortPath));
  const xvfb::XWindowId view = s.wait_for_view(kTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  const std::optional<e2e::Geometry> panel = e2e::window_geometry(s.panel);
  ASSERT_TRUE(panel.has_value());
  for (const xvfb::XWindowId window : {view, s.console, s.panel}) {
    ASSERT_TRUE(server().resize(window, c.width, c.height));
  }
  for (const xvfb::XWindowId window : {view, s.console, s.panel}) {
    SCOPED_TRACE("window " + std::to_string(window));
    std::optional<e2e::Geometry> g;
    // The program answers an outside resize once its next frame or wait reads it.
    for (int waited = 0; waited < 5000; waited += 50) {
      g = e2e::window_geometry(window);
      if (g && g->width == c.expected_width && g->height == c.expected_height) break;
      poll(nullptr, 0, 50);
    }
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->width, c.expected_width);
    EXPECT_EQ(g->height, c.expected_height);
  }
  std::cout << "[ MEMORY   ] " << c.name << ": peak " << s.run.peak_memory_kib() << " KiB\n";
  ASSERT_TRUE(s.run.running());

  // Back to sizes a user can work with: the panel's Quit button must be there to press.
  ASSERT_TRUE(server().resize(s.panel, panel->width, panel->height));
  ASSERT_TRUE(server().resize(view, 400, 300));
  e2e::Graph graph = e2e::parse_graph(kShortPath);
  e2e::reach_depth_first(graph);
  EXPECT_TRUE(e2e::shoot_until(view,
                               [&](const platform::Surface& shot) {
                                 return shot.width() == 400 && shot.height() == 300 &&
                                        e2e::final_picture_problem(shot, graph.vertices).empty();
                               },
                               20000))
      << "the view does not show the search's end at 400 x 300";
  s.expect_quits_cleanly();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowSizes,
    ::testing::Values(SizeCase{"AsSmallAsXAllows", 1, 1, 1, 1},
                      SizeCase{"FarBeyondTheScreen", 5000, 5000, kScreenWidth, kScreenHeight},
                      SizeCase{"WideAndFlat", 30000, 2, kScreenWidth, 2}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
