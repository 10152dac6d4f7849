// The desktop details a user meets on a real X display: the pointer the windows show, the
// control keys typed into the console, windows enlarged for a HiDPI screen, the keyboard
// shortcuts with stepping back through what was shown, and the console's scroll bars.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"
#include "tests/support/example_file.h"
#include "tests/support/picture_difference.h"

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
  ASSERT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !picture::same(shot, *prompt); }, 5000));
  ASSERT_TRUE(server().key("ctrl+h"));
  EXPECT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return picture::same(shot, *prompt); }, 5000))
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
    const auto typed = e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !picture::same(shot, *before); }, 5000);
    ASSERT_TRUE(typed.has_value()) << "the console did not show " << line.text;
    pause_ms(200);
    ASSERT_TRUE(server().key(line.key));
    EXPECT_TRUE(e2e::shoot_until(s.console, [&](const platform::Surface& shot) { return !picture::same(shot, *typed); }, 5000))
        << line.key << " did not end the line";
    if (std::string(line.key) == "ctrl+j") {
      EXPECT_NE(s.wait_for_view("GraphView: Depth First Search"), 0u) << "the count was not read";
      pause_ms(500);  // until the new window has taken the keyboard
      s.click_panel(e2e::kStartButton);  // the view's first event holds until Start
    }
  }
  EXPECT_EQ(s.quit(), 0);
}

TEST_F(Desktop, TypingIntoTheConsoleWhileItReadsNoLineChangesNoPixelOfAnyWindow) {
  // Every line of the input is read by the first frame, where the program holds paused.
  Session s("depthwalk", e2e::write_temp_file(example_file::read_example("graph-small.txt")));
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u);
  pause_ms(500);  // until the new window has taken the keyboard
  server().click_in(s.console, 50, 50);  // the keyboard to the console
  const xvfb::XWindowId windows[] = {s.panel, s.console, view};
  std::vector<platform::Surface> before;
  for (xvfb::XWindowId w : windows) {
    const auto shot = e2e::settled_shot(w);
    ASSERT_TRUE(shot.has_value());
    before.push_back(*shot);
  }
  const struct {
    const char* text;  // typed; null: the key named
    const char* key;
  } cases[] = {{"0.5 0.5", nullptr}, {".", nullptr}, {",", nullptr}, {"+", nullptr}, {"-", nullptr}, {nullptr, "space"}};
  for (const auto& c : cases) {
    const std::string what = c.text != nullptr ? c.text : c.key;
    ASSERT_TRUE(c.text != nullptr ? server().type(c.text) : server().key(c.key)) << what;
    pause_ms(300);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto shot = e2e::settled_shot(windows[i]);
      ASSERT_TRUE(shot.has_value());
      EXPECT_TRUE(picture::same(*shot, before[i]))
          << "\"" << what << "\" changed window " << i << ": " << e2e::keep_shot(*shot, "typed-" + std::to_string(i));
    }
  }
  // A key that types nothing is still a shortcut there.
  ASSERT_TRUE(server().key("ctrl+q"));
  EXPECT_EQ(s.run.wait_exit(10000), 0);
}

TEST_F(Desktop, CtrlQQuitsWhileTheConsoleReadsALine) {
  Session s("depthwalk", "");  // no input: the console waits for the vertex count to be typed
  ASSERT_NE(s.console, 0u);
  ASSERT_TRUE(e2e::settled_shot(s.console).has_value());
  server().click_in(s.console, 50, 50);
  ASSERT_TRUE(server().type("12"));
  ASSERT_TRUE(server().key("ctrl+q"));
  EXPECT_EQ(s.run.wait_exit(10000), 0);
  EXPECT_EQ(s.run.err(), "");
}

// The picture enlarged k times, every pixel a k x k block.
platform::Surface enlarged(const platform::Surface& shot, int k) {
  platform::Surface out(shot.width() * k, shot.height() * k);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.set_pixel(x, y, shot.pixel(x / k, y / k));
  }
  return out;
}

TEST_F(Desktop, AtScaleTwoEveryWindowIsTwiceAsLargeAndShowsThePictureEnlargedExactly) {
  xvfb::Server big(2200, 1600);  // room for the windows at twice their size
  ASSERT_TRUE(big.started()) << big.error();
  // Two vertices next to each other: a run of about thirty frames.
  const std::string input = e2e::write_temp_file("2\n0.3 0.3\n0.35 0.3\n0\n1\n1\n0\n");
  struct Seen {
    e2e::Geometry panel, console, view;
    std::optional<platform::Surface> final_view;
  };
  Seen seen[2];
  for (int scale = 1; scale <= 2; ++scale) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    setenv("LUMEQ_SCALE", std::to_string(scale).c_str(), 1);
    e2e::ProgramRun run(e2e::binary("depthwalk"), input, {}, true, big);
    unsetenv("LUMEQ_SCALE");
    const auto panel = big.find_window("Lumeq for Windows", 15000);
    const auto console = big.find_window("Console", 5000);
    const auto view = big.find_window("GraphView: Depth First Search", 10000);
    ASSERT_TRUE(panel && console && view);
    Seen& s = seen[scale - 1];
    s.panel = e2e::window_geometry(*panel, big).value_or(e2e::Geometry{});
    s.console = e2e::window_geometry(*console, big).value_or(e2e::Geometry{});
    s.view = e2e::window_geometry(*view, big).value_or(e2e::Geometry{});
    // Start, at the button's place on the enlarged panel, then wait for the search to end: the
    // picture has changed and stops changing.
    pause_ms(300);
    const std::optional<platform::Surface> before = big.screenshot(*view);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(big.click_in(*panel, e2e::kStartButton.x * scale, e2e::kStartButton.y * scale));
    std::optional<platform::Surface> last;
    for (int waited = 0; waited < 30000; waited += 300) {
      pause_ms(300);
      std::optional<platform::Surface> shot = big.screenshot(*view);
      if (shot && last && picture::same(*shot, *last) && !picture::same(*shot, *before)) break;
      last = shot;
    }
    s.final_view = last;
    ASSERT_TRUE(s.final_view.has_value());
    ASSERT_TRUE(big.click_in(*panel, e2e::kQuitButton.x * scale, e2e::kQuitButton.y * scale));
    EXPECT_EQ(run.wait_exit(10000), 0);
    EXPECT_EQ(run.err(), "");
  }
  EXPECT_EQ(seen[1].panel.width, 2 * seen[0].panel.width);
  EXPECT_EQ(seen[1].panel.height, 2 * seen[0].panel.height);
  EXPECT_EQ(seen[1].console.width, 2 * seen[0].console.width);
  EXPECT_EQ(seen[1].console.height, 2 * seen[0].console.height);
  EXPECT_EQ(seen[1].view.width, 2 * seen[0].view.width);
  EXPECT_EQ(seen[1].view.height, 2 * seen[0].view.height);
  EXPECT_EQ(seen[1].view.x, 2 * seen[0].view.x);
  EXPECT_TRUE(picture::same(*seen[1].final_view, enlarged(*seen[0].final_view, 2)))
      << "scale 1: " << e2e::keep_shot(*seen[0].final_view, "scale1") << ", scale 2: "
      << e2e::keep_shot(*seen[1].final_view, "scale2");
}


// Two vertices far apart: the cursor travels 60 steps to the second one and 60 back.
constexpr const char* kLongEdge = "2\n0.2 0.3\n0.8 0.3\n0\n1\n1\n0\n";

// The view once the search has ended (every vertex drawn as the search leaves it).
std::optional<platform::Surface> final_picture(xvfb::XWindowId view, const std::string& input) {
  e2e::Graph graph = e2e::parse_graph(input);
  e2e::reach_depth_first(graph);
  return e2e::shoot_until(
      view, [&](const platform::Surface& shot) { return e2e::final_picture_problem(shot, graph.vertices, {}).empty(); },
      30000);
}

TEST_F(Desktop, EveryShortcutOnceAndStepsBackShowExactlyWhatWasShown) {
  const std::string input = e2e::write_temp_file(kLongEdge);
  const std::string input_text = kLongEdge;
  // A run never reviewed, for its final picture.
  std::optional<platform::Surface> unreviewed;
  {
    Session s("depthwalk", input);
    const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
    ASSERT_NE(view, 0u);
    ASSERT_TRUE(s.click_panel(e2e::kStartButton));
    unreviewed = final_picture(view, input_text);
    ASSERT_TRUE(unreviewed.has_value());
    EXPECT_EQ(s.quit(), 0);
  }

  Session s("depthwalk", input);
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u);
  auto keys = [](const std::string& key, int times) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "5"};
    for (int i = 0; i < times; ++i) argv.push_back(key);
    return server().run(argv).status == 0;
  };
  auto shot = [&] {
    pause_ms(300);
    return e2e::settled_shot(view).value_or(platform::Surface(0, 0));
  };
  auto same = [](const platform::Surface& a, const platform::Surface& b) { return picture::same(a, b); };
  // The keyboard to the panel (its Start button). Each line the program reads takes the keyboard
  // to the console, where a printable key is typing and no shortcut: before those, back again.
  auto to_panel = [&] { return server().click_in(s.panel, 2, 2); };
  ASSERT_TRUE(to_panel());
  const platform::Surface first = shot();
  ASSERT_TRUE(keys("Right", 30));
  const platform::Surface step30 = shot();
  ASSERT_TRUE(to_panel());
  ASSERT_TRUE(keys("period", 10));
  const platform::Surface step40 = shot();
  EXPECT_FALSE(same(step30, step40));
  ASSERT_TRUE(keys("Left", 10));
  EXPECT_TRUE(same(shot(), step30)) << "step 40, back 10 is not step 30: " << e2e::keep_shot(step30, "step30");
  ASSERT_TRUE(keys("Right", 10));
  EXPECT_TRUE(same(shot(), step40)) << "forward 10 is not step 40";
  ASSERT_TRUE(to_panel());
  ASSERT_TRUE(keys("comma", 10));
  EXPECT_TRUE(same(shot(), step30)) << "comma steps back as Left does";
  ASSERT_TRUE(keys("Home", 1));
  EXPECT_TRUE(same(shot(), first)) << "Home is not the first frame";
  ASSERT_TRUE(keys("End", 1));
  EXPECT_TRUE(same(shot(), step40)) << "End is not the newest frame";
  ASSERT_TRUE(keys("Home", 1));

  // Slower, then faster again: the speed bar's thumb moves away and back.
  ASSERT_TRUE(to_panel());
  const auto panel_before = e2e::settled_shot(s.panel);
  ASSERT_TRUE(keys("minus", 1));
  const auto slower = e2e::settled_shot(s.panel);
  ASSERT_TRUE(keys("plus", 1));
  const auto faster = e2e::settled_shot(s.panel);
  ASSERT_TRUE(panel_before && slower && faster);
  EXPECT_FALSE(same(*panel_before, *slower));
  EXPECT_TRUE(same(*panel_before, *faster));

  // Run from the first frame: the kept frames play on, the search goes on live and ends as a run
  // that was never reviewed does.
  // Space from the view window (in the panel it would press the focused button, now Step): its
  // button strip's left margin, which is no button, takes the keyboard.
  const std::optional<e2e::Geometry> g = e2e::window_geometry(view);
  ASSERT_TRUE(g.has_value());
  ASSERT_TRUE(server().click_in(view, 2, g->height - 3 * e2e::kCharHeight + 2));
  ASSERT_TRUE(keys("space", 1));
  const auto reviewed = final_picture(view, input_text);
  ASSERT_TRUE(reviewed.has_value());
  EXPECT_TRUE(same(*reviewed, *unreviewed)) << e2e::keep_shot(*reviewed, "reviewed-final");

  ASSERT_TRUE(keys("ctrl+q", 1));
  EXPECT_EQ(s.run.wait_exit(10000), 0);
}


TEST_F(Desktop, TheConsoleScrollsByArrowTroughAndThumb) {
  // Seven vertices close together and no edge: a short search, and more lines typed into the
  // console than it shows.
  std::string input = "7\n";
  for (int i = 0; i < 7; ++i) input += "0.4" + std::to_string(i) + " 0.5\n";
  for (int i = 0; i < 49; ++i) input += "0\n";
  Session s("depthwalk", e2e::write_temp_file(input));
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u);
  // Once the search has ended, the whole input has been typed.
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  ASSERT_TRUE(final_picture(view, input).has_value());
  const std::optional<e2e::Geometry> g = e2e::window_geometry(s.console);
  ASSERT_TRUE(g.has_value());
  constexpr int kBar = 16, kLine = e2e::kCharHeight;
  const int bar_x = g->width - kBar / 2;
  const int text_height = g->height - kBar;  // above the horizontal bar
  const std::string w = std::to_string(s.console);
  auto shot = [&] {
    pause_ms(200);
    return e2e::settled_shot(s.console).value_or(platform::Surface(0, 0));
  };
  // Whether after shows before's text moved up by lines (rows of the text area only).
  auto moved_up = [&](const platform::Surface& before, const platform::Surface& after, int lines) {
    const int shift = lines * kLine;
    for (int y = 0; y + shift < text_height - kLine; ++y) {
      for (int x = 0; x < g->width - kBar; ++x) {
        if (after.pixel(x, y) != before.pixel(x, y + shift)) return false;
      }
    }
    return true;
  };

  const platform::Surface at_end = shot();
  // At the end the thumb sits at the bottom of the trough; dragged to the top, it shows the
  // console's first line.
  ASSERT_EQ(server().run({"xdotool", "mousemove", "--window", w, std::to_string(bar_x), std::to_string(text_height - kBar - 2),
                          "mousedown", "1", "mousemove", "--window", w, std::to_string(bar_x), "0", "mouseup", "1"})
                .status,
            0);
  const platform::Surface at_top = shot();
  EXPECT_FALSE(picture::same(at_top, at_end)) << "the thumb drag did not scroll";
  ASSERT_TRUE(server().click_in(s.console, bar_x, text_height - kBar / 2));  // the down arrow
  const platform::Surface one_down = shot();
  EXPECT_TRUE(moved_up(at_top, one_down, 1)) << "the down arrow did not scroll one line";
  ASSERT_TRUE(server().click_in(s.console, bar_x, text_height - kBar - 40));  // the trough below the thumb
  const platform::Surface page_down = shot();
  const int page = text_height / kLine;
  EXPECT_TRUE(moved_up(one_down, page_down, page)) << "the trough did not scroll a page";
  EXPECT_EQ(s.quit(), 0);
}

}  // namespace
