// Start-up as a program sees it: the program's main routine, run by start-up, finds the classes,
// the layout units, the callbacks, the control panel and the console in place.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "framework/shell/startup.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"

namespace {
// What this binary's program_main does: set by the test that runs start-up.
std::function<int(int, char**)> program_body;
}  // namespace

int program_main(int argc, char** argv) { return program_body ? program_body(argc, argv) : 0; }

namespace {

namespace headless = platform::headless;

void ignore_quit() {}

void expect_rect(const platform::PixelRect& r, int x, int y, int width, int height) {
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.width(), width);
  EXPECT_EQ(r.height(), height);
}

class StartupTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    // The console is made once per process; start-up must be the one to make it here.
    run_control().quit_program = ignore_quit;
    ASSERT_EQ(console_window(), nullptr);
  }
  void TearDown() override {
    program_body = nullptr;
    FreshFrameworkTest::TearDown();
  }
};

TEST_F(StartupTest, ProgramMainFindsThePanelAndTheConsoleLaidOutInFontUnits) {
  bool ran = false;
  char name[] = "depthwalk";
  char extra[] = "x";
  char* argv[] = {name, extra, nullptr};
  program_body = [&](int argc, char** args) {
    ran = true;
    // The arguments that are not the framework's options, the same strings.
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(args[0], argv[0]);
    EXPECT_EQ(args[1], argv[1]);
    EXPECT_EQ(args[2], nullptr);

    // These figures assume the 8 x 16 system font cell.
    EXPECT_EQ(char_width, 8);
    EXPECT_EQ(char_height, 16);
    EXPECT_EQ(default_view_rect.x, 5);
    EXPECT_EQ(default_view_rect.y, 110);
    EXPECT_EQ(default_view_rect.width, 528);
    EXPECT_EQ(default_view_rect.height, 640);

    platform::Window* panel = platform::find_window(CONTROL_PANEL_CLASS, "Lumeq for Windows");
    EXPECT_NE(panel, nullptr);
    if (panel == nullptr) return 7;
    EXPECT_EQ(control_panel_window(), panel);
    expect_rect(platform::window_rect(panel), 5, 10, 528, 86);
    const unsigned panel_style = platform::window_style(panel);
    EXPECT_EQ(panel_style & (platform::STYLE_CAPTION | platform::STYLE_SYSMENU | platform::STYLE_MINIMIZEBOX |
                             platform::STYLE_MAXIMIZEBOX | platform::STYLE_SIZEBORDER),
              platform::STYLE_CAPTION | platform::STYLE_SYSMENU | platform::STYLE_MINIMIZEBOX);
    EXPECT_TRUE(platform::is_visible(panel));
    EXPECT_FALSE(headless::host_window_state(panel).resizable);
    EXPECT_EQ(platform::window_text(control_panel_state().buttons[0]), "Start");

    platform::Window* console = console_window();
    EXPECT_NE(console, nullptr);
    if (console == nullptr) return 7;
    expect_rect(platform::window_rect(console), 538, 10, 475, 740);
    const unsigned console_style = platform::window_style(console);
    EXPECT_NE(console_style & platform::STYLE_SIZEBORDER, 0u);
    EXPECT_NE(console_style & platform::STYLE_MAXIMIZEBOX, 0u);
    EXPECT_EQ(console_style & platform::STYLE_MINIMIZEBOX, 0u);
    EXPECT_TRUE(platform::is_visible(console));
    EXPECT_TRUE(headless::host_window_state(console).resizable);

    // The five callbacks are the run-control functions and the view windows' hide.
    EXPECT_EQ(run_control().toggle_pause, &toggle_pause);
    EXPECT_EQ(run_control().request_step, &request_step);
    EXPECT_EQ(run_control().set_speed, &set_speed);
    EXPECT_EQ(run_control().view_close_hook, &hideViewWindow);
    EXPECT_NE(run_control().quit_program, nullptr);

    for (const char* class_name : {CONTROL_PANEL_CLASS, "ViewWindow", "DrawingArea", "Console", "ConsoleEdit"}) {
      platform::WindowClass found;
      EXPECT_TRUE(platform::get_window_class(class_name, &found)) << class_name;
    }
    platform::WindowClass panel_class;
    platform::get_window_class(CONTROL_PANEL_CLASS, &panel_class);
    EXPECT_EQ(panel_class.procedure, &control_panel_proc);
    EXPECT_EQ(panel_class.background.color, platform::rgb(210, 180, 140));
    EXPECT_TRUE(panel_class.icon);

    // The programmatic controls now reach the panel, captions included.
    run_control().paused = 1;
    control_resume();
    EXPECT_EQ(run_control().paused, 0);
    EXPECT_EQ(platform::window_text(control_panel_state().buttons[0]), "Pause");
    return 7;  // start-up returns 0 whatever program_main gives back
  };
  EXPECT_EQ(run_startup(2, argv), 0);
  EXPECT_TRUE(ran);
}

}  // namespace
