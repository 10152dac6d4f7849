// One program on the tests' X server with its three windows found by title, and the clicks a user
// makes on the control panel and the view window's buttons.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"

namespace e2e {

// Panel controls, in client pixels (the layout in character units at 8 by 16).
struct PanelPoint {
  int x, y;
};
constexpr PanelPoint kStartButton{4 * kCharWidth, kCharHeight + 14};
constexpr PanelPoint kStepButton{11 * kCharWidth, kCharHeight + 14};
constexpr PanelPoint kQuitButton{61 * kCharWidth, kCharHeight + 14};
// Just right of the speed bar's left arrow: the trough, where a click pages towards Slow.
constexpr PanelPoint kSpeedTroughLeft{21 * kCharWidth + 28 + 4, kCharHeight + 14};

// Waits until the view window shows the vertices as a search leaves them (final_picture_problem);
// the failure says what the last screenshot showed wrong.
::testing::AssertionResult view_shows(xvfb::XWindowId view, const std::vector<GraphVertex>& vertices,
                                      int timeout_ms = 20000);

// The base of a fixture whose tests run programs on the tests' X server: skipped where the
// display tools are missing, failed where the server cannot start.
template <class Base = ::testing::Test>
class OnScreen : public Base {
 protected:
  void SetUp() override {
    if (!have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
    ASSERT_TRUE(server().started()) << server().error();
  }
};

class Session {
 public:
  // Starts the program with these arguments and, unless told not to, waits for the panel and
  // the console; "" input: /dev/null.
  Session(const char* program, const std::string& input_path, bool find_windows = true,
          StandardStreams streams = StandardStreams::Files, const std::vector<std::string>& args = {});

  ProgramRun run;
  xvfb::XWindowId panel = 0;
  xvfb::XWindowId console = 0;

  // Waits for the view window with this title to be shown.
  xvfb::XWindowId wait_for_view(const std::string& title, int timeout_ms = 10000);
  bool click_panel(PanelPoint p) const { return server().click_in(panel, p.x, p.y); }
  // The view window's button with this label, for a client area of the given size.
  bool click_view_button(xvfb::XWindowId view, const std::string& label) const;
  // Closes a window as a window manager asks it to.
  bool request_close(xvfb::XWindowId window) const;
  // Waits until no shown window has this title.
  bool wait_until_gone(const std::string& title, int timeout_ms = 5000) const;
  // Ends the run with the Quit button; the exit code (empty when it did not end).
  std::optional<int> quit();
  // Quits and expects a clean end: exit code 0, nothing on standard output or error.
  void expect_quits_cleanly();
};

}  // namespace e2e
