// depthwalk and breadthwalk as a person uses them on a real X display: the windows where the
// layout puts them, Start, Pause, Step and Run, the speed bar, typing into the console, the
// view's close box, pan and zoom buttons and resizing, and the three ways to end the program.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"
#include "tests/support/example_file.h"
#include "tests/support/picture_difference.h"

namespace {

using e2e::Geometry;
using e2e::GraphVertex;
using e2e::server;
using e2e::Session;
using e2e::World;
using example_file::read_example;

constexpr const char* kDepthTitle = "GraphView: Depth First Search";
constexpr const char* kBreadthTitle = "GraphView: Breadth First Search";

// Two vertices far apart: the cursor travels 60 steps to the second one and 60 back.
constexpr const char* kLongEdge = "2\n0.2 0.3\n0.8 0.3\n0\n1\n1\n0\n";
// Three vertices close together, off the centre so that zooming moves them: a short run.
constexpr const char* kShortPath = "3\n0.2 0.2\n0.3 0.2\n0.3 0.3\n0\n1\n0\n1\n0\n1\n0\n1\n0\n";
// Two vertices next to each other: about thirty frames in all.
constexpr const char* kTinyEdge = "2\n0.3 0.3\n0.35 0.3\n0\n1\n1\n0\n";

std::vector<GraphVertex> depth_first_outcome(const std::string& input) {
  e2e::Graph g = e2e::parse_graph(input);
  e2e::reach_depth_first(g);
  return g.vertices;
}

void pause_ms(int ms) { poll(nullptr, 0, ms); }

// Types each line and presses Return after it, as a person ends a line.
bool type_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!server().type(line) || !server().key("Return")) return false;
  }
  return true;
}

class GraphPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
    ASSERT_TRUE(server().started()) << server().error();
  }

  // Waits for the final picture; on failure the message says what the last shot showed.
  static ::testing::AssertionResult ends_with(xvfb::XWindowId view, const std::vector<GraphVertex>& vertices,
                                              const World& world = {}, int timeout_ms = 30000) {
    std::string problem = "no screenshot";
    std::optional<platform::Surface> last;
    const auto shot = e2e::shoot_until(
        view,
        [&](const platform::Surface& s) {
          last = s;
          problem = e2e::final_picture_problem(s, vertices, world);
          return problem.empty();
        },
        timeout_ms);
    if (shot) return ::testing::AssertionSuccess();
    std::string kept = last ? e2e::keep_shot(*last, "final") : std::string("-");
    return ::testing::AssertionFailure() << problem << "(last shot: " << kept << ")";
  }

  // A program that ended cleanly: exit code 0 and nothing on either stream.
  static void expect_clean_end(Session& s, std::optional<int> code) {
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(s.run.err(), "");
    EXPECT_EQ(s.run.out(), "");
  }
};

TEST_F(GraphPrograms, DepthwalkLaysOutItsWindowsSearchesTheExampleAndQuits) {
  const std::string input = read_example("graph-small.txt");
  Session s("depthwalk", e2e::write_temp_file(input));
  ASSERT_NE(s.panel, 0u);
  ASSERT_NE(s.console, 0u);
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);

  // Outer rectangles from the character units; the host shows the client area, which is the
  // outer size less the nominal frame (and the caption).
  using namespace platform;
  const int cw = e2e::kCharWidth, ch = e2e::kCharHeight;
  const int fixed = 2 * FRAME_FIXED_BORDER, sizing = 2 * FRAME_SIZING_BORDER;
  struct Expected {
    xvfb::XWindowId window;
    Geometry g;
  };
  const Expected windows[] = {
      {s.panel, {5, 10, 66 * cw - fixed, static_cast<int>(ch * 5.4f) - fixed - FRAME_CAPTION}},
      {s.console, {5 + 66 * cw + 5, 10, static_cast<int>(66 * cw * 0.9) - sizing, 40 * ch + 100 - sizing - FRAME_CAPTION}},
      {view, {5, 110, 66 * cw - sizing, 40 * ch - sizing - FRAME_CAPTION}},
  };
  for (const Expected& e : windows) {
    const std::optional<Geometry> g = e2e::window_geometry(e.window);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->x, e.g.x);
    EXPECT_EQ(g->y, e.g.y);
    EXPECT_EQ(g->width, e.g.width);
    EXPECT_EQ(g->height, e.g.height);
  }

  // Paused before the first frame: nothing is drawn until Start.
  pause_ms(300);
  const auto before = e2e::settled_shot(view);
  ASSERT_TRUE(before.has_value());
  EXPECT_NE(e2e::final_picture_problem(*before, depth_first_outcome(input)), "");
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  EXPECT_TRUE(ends_with(view, depth_first_outcome(input)));
  // The idle loop keeps the windows live: Quit ends the program.
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, StartOptionRunsTheSearchWithoutAPressOfStart) {
  // The same input as above, where the picture stays unsearched until Start is clicked.
  const std::string input = read_example("graph-small.txt");
  Session s("depthwalk", e2e::write_temp_file(input), true, e2e::StandardStreams::Files, {"--start"});
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  EXPECT_TRUE(ends_with(view, depth_first_outcome(input)));
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, BreadthwalkLeavesUnreachableVerticesAsRings) {
  const std::string input = read_example("graph-components.txt");
  e2e::Graph g = e2e::parse_graph(input);
  e2e::reach_breadth_first(g);
  int rings = 0;
  for (const GraphVertex& v : g.vertices) rings += v.reached ? 0 : 1;
  ASSERT_GT(rings, 0) << "the example should have vertices that vertex 0 does not reach";

  Session s("breadthwalk", e2e::write_temp_file(input));
  const xvfb::XWindowId view = s.wait_for_view(kBreadthTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  EXPECT_TRUE(ends_with(view, g.vertices));
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, PauseHoldsStepMovesOneFrameRunResumes) {
  Session s("depthwalk", e2e::write_temp_file(kLongEdge));
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  // Running: wait for the cursor on its way, then pause.
  ASSERT_TRUE(e2e::shoot_until(view, [](const platform::Surface& shot) { return e2e::green_spot(shot).count > 0; },
                               10000));
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));  // now captioned "Pause"
  auto held = e2e::settled_shot(view);
  ASSERT_TRUE(held.has_value()) << "the picture does not hold after Pause";
  pause_ms(400);
  auto later = server().screenshot(view);
  ASSERT_TRUE(later.has_value());
  EXPECT_TRUE(picture::same(*held, *later)) << "the picture moved while paused";

  // Each Step lets exactly one frame through: the cursor moves at most one path step of 0.01
  // world units (about 5 pixels here), and the picture holds again after it.
  const e2e::DrawingArea area = e2e::DrawingArea::of_view(held->width(), held->height());
  const double one_step = 0.01 * std::max(area.width, area.height) + 1.0;
  // The cursor may have been paused at its root vertex, where the search spends four frames
  // without moving it (the visit of the vertex it stands on), so step on until it has moved,
  // twelve steps at most.
  double travelled = 0;
  for (int step = 0; step < 12 && (step < 4 || travelled == 0.0); ++step) {
    const e2e::GreenSpot from = e2e::green_spot(*held);
    ASSERT_TRUE(s.click_panel(e2e::kStepButton));
    held = e2e::settled_shot(view);
    ASSERT_TRUE(held.has_value()) << "the picture does not hold after Step " << step;
    const e2e::GreenSpot to = e2e::green_spot(*held);
    if (from.count == 0 || to.count == 0) continue;  // the cursor arrived or left in this frame
    const double moved = std::hypot(to.x - from.x, to.y - from.y);
    EXPECT_LE(moved, one_step) << "Step " << step << " moved the cursor by " << moved << " pixels";
    travelled += moved;
  }
  EXPECT_GT(travelled, 0.0) << "twelve steps moved nothing";
  pause_ms(300);
  later = server().screenshot(view);
  ASSERT_TRUE(later.has_value());
  EXPECT_TRUE(picture::same(*held, *later)) << "the picture moved after the last Step";

  ASSERT_TRUE(s.click_panel(e2e::kStartButton));  // captioned "Run"
  EXPECT_TRUE(ends_with(view, depth_first_outcome(kLongEdge)));
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, SlowTakesLongerThanFastForTheSameFrames) {
  const std::string input = e2e::write_temp_file(kTinyEdge);
  auto run_time = [&](bool slow) -> double {
    Session s("depthwalk", input);
    const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
    if (view == 0) return -1;
    // Each click in the trough pages 21 positions towards Slow; six reach 0.
    for (int i = 0; slow && i < 6; ++i) s.click_panel(e2e::kSpeedTroughLeft);
    const auto start = std::chrono::steady_clock::now();
    s.click_panel(e2e::kStartButton);
    if (!ends_with(view, depth_first_outcome(kTinyEdge), {}, 60000)) return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s.quit() != 0) return -1;
    return seconds;
  };
  const double fast = run_time(false);
  const double slow = run_time(true);
  ASSERT_GT(fast, 0);
  ASSERT_GT(slow, 0);
  EXPECT_GT(slow, fast) << "Slow " << slow << " s, Fast " << fast << " s";
}

TEST_F(GraphPrograms, TypedLinesDriveTheProgramAndBackspaceKeepsThePrompt) {
  Session s("depthwalk", "");  // no input file: the keyboard only
  ASSERT_NE(s.console, 0u);
  // The prompt is shown and the console waits for a line.
  const auto prompt = e2e::shoot_until(
      s.console,
      [](const platform::Surface& shot) {
        for (int y = 0; y < 4 * e2e::kCharHeight; ++y) {
          for (int x = 0; x < 200; ++x) {
            if (platform::red_of(shot.pixel(x, y)) > 128) return true;
          }
        }
        return false;
      },
      10000);
  ASSERT_TRUE(prompt.has_value()) << "no prompt in the console";
  const auto empty_line = e2e::settled_shot(s.console);
  ASSERT_TRUE(empty_line.has_value());

  // Backspace right after the prompt erases nothing; after a typed digit it erases the digit.
  ASSERT_TRUE(server().key("BackSpace"));
  ASSERT_TRUE(server().key("BackSpace"));
  ASSERT_TRUE(server().type("7"));
  ASSERT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !picture::same(shot, *empty_line); },
                               5000))
      << "the typed digit is not shown";
  ASSERT_TRUE(server().key("BackSpace"));
  EXPECT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return picture::same(shot, *empty_line); },
                               5000))
      << "Backspace changed the prompt, or did not erase the digit";

  // The count opens the view (paused); after Start every typed line is read.
  ASSERT_TRUE(type_lines({"2"}));
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  // Each location animates a frame, and typing during a frame is not taken: wait until the
  // vertex is drawn, which happens only once the next read has begun.
  const std::vector<GraphVertex> typed = {{0.25, 0.6, false}, {0.75, 0.4, false}};
  std::vector<GraphVertex> shown;
  for (const GraphVertex& v : typed) {
    ASSERT_TRUE(type_lines({std::to_string(v.x) + " " + std::to_string(v.y)}));
    shown.push_back(v);
    ASSERT_TRUE(ends_with(view, shown, {}, 10000));
  }
  // Matrix entries that draw nothing are read back to back; the edge 0-1 draws a frame.
  ASSERT_TRUE(type_lines({"0", "1"}));
  const auto edge = e2e::shoot_until(
      view,
      [](const platform::Surface& shot) {
        const e2e::DrawingArea a = e2e::DrawingArea::of_view(shot.width(), shot.height());
        const int mx = a.left + a.width / 2, my = a.top + a.height / 2;
        for (int dy = -1; dy <= 1; ++dy) {
          if (shot.pixel(mx, my + dy) == platform::rgb(0, 0, 0)) return true;
        }
        return false;
      },
      10000);
  ASSERT_TRUE(edge.has_value()) << "the typed edge is not drawn";
  ASSERT_TRUE(type_lines({"1", "0"}));
  for (GraphVertex& v : shown) v.reached = true;
  EXPECT_TRUE(ends_with(view, shown));
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, ClosedViewLetsTheSearchRunOnAndTheProgramQuit) {
  Session s("depthwalk", e2e::write_temp_file(kLongEdge));
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  ASSERT_TRUE(e2e::shoot_until(view, [](const platform::Surface& shot) { return e2e::green_spot(shot).count > 0; },
                               10000));
  ASSERT_TRUE(s.request_close(view));
  EXPECT_TRUE(s.wait_until_gone(kDepthTitle)) << "the close box did not hide the view";
  // The rest of the search is simulated without drawing; the other windows stay live.
  pause_ms(500);
  EXPECT_TRUE(s.run.running());
  EXPECT_TRUE(server().find_window("Lumeq for Windows", 1000).has_value());
  expect_clean_end(s, s.quit());
}

TEST_F(GraphPrograms, PanZoomAndResizeRedrawThePicture) {
  Session s("depthwalk", e2e::write_temp_file(kShortPath));
  const xvfb::XWindowId view = s.wait_for_view(kDepthTitle);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  const std::vector<GraphVertex> outcome = depth_first_outcome(kShortPath);
  ASSERT_TRUE(ends_with(view, outcome));

  // Each button's new world window, reached from the one before.
  struct Move {
    const char* button;
    World world;
  };
  const Move moves[] = {
      {"In", {0.1, 0.1, 0.9, 0.9}},  {"Out", {0, 0, 1, 1}},   {"L", {-0.2, 0, 0.8, 1}},
      {"R", {0, 0, 1, 1}},           {"D", {0, -0.2, 1, 0.8}}, {"U", {0, 0, 1, 1}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.button);
    ASSERT_TRUE(s.click_view_button(view, m.button));
    EXPECT_TRUE(ends_with(view, outcome, m.world, 5000));
  }

  // A size from outside, as a user dragging the frame: the picture is drawn for the new area.
  ASSERT_TRUE(server().resize(view, 400, 300));
  EXPECT_TRUE(e2e::shoot_until(view,
                               [&](const platform::Surface& shot) {
                                 return shot.width() == 400 && shot.height() == 300 &&
                                        e2e::final_picture_problem(shot, outcome).empty();
                               },
                               5000));
  expect_clean_end(s, s.quit());
}

// The three ways a user ends the program, each with exit code 0 and nothing printed.
enum class Ending { QuitButton, ClosePanel, CloseConsole };

class GraphProgramEnding : public GraphPrograms, public ::testing::WithParamInterface<Ending> {};

TEST_P(GraphProgramEnding, EndsWithExitCodeZero) {
  Session s("breadthwalk", e2e::write_temp_file(kShortPath));
  ASSERT_NE(s.panel, 0u);
  ASSERT_NE(s.console, 0u);
  ASSERT_NE(s.wait_for_view(kBreadthTitle), 0u);
  switch (GetParam()) {
    case Ending::QuitButton: ASSERT_TRUE(s.click_panel(e2e::kQuitButton)); break;
    case Ending::ClosePanel: ASSERT_TRUE(s.request_close(s.panel)); break;
    case Ending::CloseConsole: ASSERT_TRUE(s.request_close(s.console)); break;
  }
  expect_clean_end(s, s.run.wait_exit(10000));
}

INSTANTIATE_TEST_SUITE_P(Ways, GraphProgramEnding,
                         ::testing::Values(Ending::QuitButton, Ending::ClosePanel, Ending::CloseConsole));

}  // namespace
