// The desktop details a user meets on a real X display: the pointer the windows show and the
// control keys typed into the console.
#include <gtest/gtest.h>

#include <poll.h>

#include <string>

#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"
#include "tests/support/example_file.h"

namespace {

using e2e::server;
using e2e::Session;

void pause_ms(int ms) { poll(nullptr, 0, ms); }

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
    ASSERT_TRUE(server().started()) << server().error();
  }

  // The pointer's size, hot spot and pixels where it stands after moving to (x, y) of the screen.
  static std::string pointer_at(int x, int y) {
    server().run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    pause_ms(200);
    return server().run({e2e::binary("x_pointer_shape")}).out;
  }
};

TEST_F(Desktop, EveryWindowShowsTheArrowNotTheRootWindowsPointer) {
  Session s("depthwalk", e2e::write_temp_file(example_file::read_example("graph-small.txt")));
  ASSERT_NE(s.panel, 0u);
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u);
  const std::string root = pointer_at(1270, 1010);  // nothing of ours there
  ASSERT_FALSE(root.empty());
  std::string arrow;
  for (xvfb::XWindowId window : {s.panel, s.console, view}) {
    const std::optional<e2e::Geometry> g = e2e::window_geometry(window);
    ASSERT_TRUE(g.has_value());
    const std::string shown = pointer_at(g->x + g->width / 2, g->y + g->height / 3);
    EXPECT_NE(shown, root) << "window " << window;
    if (arrow.empty()) arrow = shown;
    EXPECT_EQ(shown, arrow) << "window " << window;  // the console asks for the arrow too
  }
  EXPECT_EQ(s.quit(), 0);
}

TEST_F(Desktop, CtrlJAndCtrlMEndALineAndCtrlHErasesAsTheirKeysDo) {
  Session s("depthwalk", "");
  ASSERT_NE(s.console, 0u);
  const auto prompt = e2e::settled_shot(s.console);
  ASSERT_TRUE(prompt.has_value());
  server().click_in(s.console, 50, 50);  // the keyboard to the console
  ASSERT_TRUE(server().type("9"));
  ASSERT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !e2e::same_pixels(shot, *prompt); }, 5000));
  ASSERT_TRUE(server().key("ctrl+h"));
  EXPECT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return e2e::same_pixels(shot, *prompt); }, 5000))
      << "Ctrl+H did not erase the 9";
  // "2" for the vertex count, then a location: each line ends with the key, which the line
  // typed alone does not, and brings the next prompt.
  struct Line {
    const char* text;
    const char* key;
  };
  for (const Line line : {Line{"2", "ctrl+j"}, Line{"0.5 0.5", "ctrl+m"}}) {
    const auto before = e2e::settled_shot(s.console);
    ASSERT_TRUE(before.has_value());
    server().click_in(s.console, 50, 50);  // the view window takes the keyboard when it opens
    ASSERT_TRUE(server().type(line.text));
    const auto typed = e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !e2e::same_pixels(shot, *before); }, 5000);
    ASSERT_TRUE(typed.has_value()) << "the console did not show " << line.text;
    pause_ms(200);
    ASSERT_TRUE(server().key(line.key));
    EXPECT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !e2e::same_pixels(shot, *typed); }, 5000))
        << line.key << " did not end the line";
    if (std::string(line.key) == "ctrl+j") {
      EXPECT_NE(s.wait_for_view("GraphView: Depth First Search"), 0u) << "the count was not read";
      pause_ms(500);  // until the new window has taken the keyboard
      s.click_panel(e2e::kStartButton);  // the view's first event holds until Start
    }
  }
  EXPECT_EQ(s.quit(), 0);
}

}  // namespace
