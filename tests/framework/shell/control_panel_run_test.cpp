// The control panel driving run control: captions and frames through clicks and the
// programmatic controls, steps taken during a frame, focus and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"
#include "tests/support/running_run_control.h"

namespace {

namespace headless = platform::headless;

int quit_calls = 0;
void record_quit() { ++quit_calls; }

class ControlPanelRunTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    run_control_test::hold_paused(record_quit);
    quit_calls = 0;
    panel_ = create_control_panel(5, 10, 528, 86);
    ASSERT_NE(panel_, nullptr);
    platform::show_window(panel_, platform::ShowCommand::Show);
    headless::run_pending();
  }
  void TearDown() override {
    headless::set_idle_hook(nullptr);
    FreshFrameworkTest::TearDown();
  }

  static platform::Window* control(int id) { return control_panel_state().controls[id]; }
  static std::string caption() { return platform::window_text(control(PANEL_START_BUTTON)); }

  static void click(int id) {
    const platform::PixelRect area = platform::client_rect(control(id));
    headless::click(control(id), area.width() / 2, area.height() / 2);
  }
  static void click_now(int id) {
    click(id);
    headless::run_pending();
  }

  // Runs one frame's pump_messages. A pump that holds (paused, no step) is noted and let go by a
  // step request, so that a test never hangs; returns whether the frame went through unheld.
  static bool frame_passes() {
    bool held = false;
    headless::set_idle_hook([&held] {
      if (run_control().paused != 0 && run_control().step_requested == 0) {
        held = true;
        run_control().step_requested = 1;
      }
    });
    pump_messages();
    headless::set_idle_hook(nullptr);
    return !held;
  }

  platform::Window* panel_ = nullptr;
};

enum class Act { None, ClickStart, ClickStep, Reset, Pause, Resume };

struct Row {
  Act act;
  const char* caption;
  int paused;
  std::vector<bool> frames;  // whether each following frame goes through
};

TEST_F(ControlPanelRunTest, ClicksAndProgrammaticControlsSetCaptionsAndFrames) {
  const Row rows[] = {
      {Act::None, "Start", 1, {false}},
      {Act::ClickStart, "Pause", 0, {true, true}},
      {Act::ClickStart, "Run", 1, {false}},
      {Act::ClickStart, "Pause", 0, {true}},
      {Act::ClickStep, "Run", 1, {true, false}},  // a step while running pauses after one frame
      {Act::ClickStep, "Run", 1, {true, false}},  // and each further step lets one more through
      {Act::Pause, "Run", 1, {false}},            // pausing while paused changes nothing
      {Act::ClickStart, "Pause", 0, {true}},
      {Act::Resume, "Pause", 0, {true}},          // resuming while running changes nothing
      {Act::Pause, "Run", 1, {false}},
      {Act::Resume, "Pause", 0, {true, true}},
      {Act::ClickStep, "Run", 1, {true, false}},
      {Act::Resume, "Pause", 0, {true}},
      {Act::ClickStep, "Run", 1, {true, false}},  // Step was the last button, yet it shows "Run"
      {Act::ClickStart, "Pause", 0, {true}},
      {Act::Reset, "Start", 1, {false}},          // reset while running
      {Act::ClickStep, "Run", 1, {true, false}},
      {Act::ClickStart, "Pause", 0, {true}},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(index++));
    switch (row.act) {
      case Act::None: break;
      case Act::ClickStart: click_now(PANEL_START_BUTTON); break;
      case Act::ClickStep: click_now(PANEL_STEP_BUTTON); break;
      case Act::Reset: control_reset(); break;
      case Act::Pause: control_pause(); break;
      case Act::Resume: control_resume(); break;
    }
    EXPECT_EQ(caption(), row.caption);
    EXPECT_EQ(run_control().paused, row.paused);
    std::vector<bool> frames;
    for (std::size_t i = 0; i < row.frames.size(); ++i) frames.push_back(frame_passes());
    EXPECT_EQ(frames, row.frames);
    EXPECT_EQ(run_control().step_requested, 0);
  }
  EXPECT_EQ(quit_calls, 0);
}

TEST_F(ControlPanelRunTest, AStepClickedDuringAFrameLetsExactlyTheNextFrameThrough) {
  click_now(PANEL_START_BUTTON);
  ASSERT_EQ(run_control().paused, 0);
  click(PANEL_STEP_BUTTON);  // still unhandled input when the next frame's pump begins
  EXPECT_TRUE(frame_passes());
  EXPECT_EQ(caption(), "Run");
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_FALSE(frame_passes());
}

TEST_F(ControlPanelRunTest, APausedPumpKeepsHandlingInputUntilStartIsClicked) {
  int idle = 0;
  headless::set_idle_hook([&idle] {
    // The first idle moment of the hold: the user clicks Start. Any later one while still
    // paused would mean the click was lost; stepping then ends the hold all the same.
    if (++idle == 1) {
      click(PANEL_START_BUTTON);
    } else if (run_control().paused != 0) {
      run_control().step_requested = 1;
    }
  });
  pump_messages();
  headless::set_idle_hook(nullptr);
  EXPECT_EQ(run_control().paused, 0);
  EXPECT_EQ(caption(), "Pause");
}

TEST_F(ControlPanelRunTest, ResetWhileRunningRestoresTheStartingState) {
  click_now(PANEL_START_BUTTON);
  control_set_speed(25);
  run_control().step_requested = 1;
  ASSERT_EQ(run_control().frame_delay, 75);
  control_reset();
  EXPECT_EQ(caption(), "Start");
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_EQ(run_control().step_requested, 0);
  EXPECT_EQ(run_control().frame_delay, 0);
  EXPECT_EQ(platform::scroll_pos(control(PANEL_SPEED_BAR)), 100);
  EXPECT_EQ(control_panel_state().speed_position, 100.0f);
}

TEST_F(ControlPanelRunTest, FocusGoesToTheLastButtonUsed) {
  platform::set_focus(panel_);
  EXPECT_EQ(platform::focus_window(), control(PANEL_START_BUTTON));
  click_now(PANEL_STEP_BUTTON);
  platform::set_focus(control(PANEL_SPEED_BAR));
  platform::set_focus(panel_);
  EXPECT_EQ(platform::focus_window(), control(PANEL_STEP_BUTTON));
  click_now(PANEL_START_BUTTON);
  platform::set_focus(control(PANEL_SPEED_BAR));
  platform::set_focus(panel_);
  EXPECT_EQ(platform::focus_window(), control(PANEL_START_BUTTON));
}

TEST_F(ControlPanelRunTest, QuitButtonAndClosingThePanelBothQuit) {
  click_now(PANEL_QUIT_BUTTON);
  EXPECT_EQ(quit_calls, 1);
  ASSERT_TRUE(platform::is_window(panel_));

  headless::request_close(panel_);
  headless::run_pending();
  EXPECT_EQ(quit_calls, 2);
  EXPECT_FALSE(platform::is_window(panel_));
  EXPECT_EQ(control_panel_window(), nullptr);
  // A panel that is gone leaves nothing for the programmatic controls to reach.
  EXPECT_EQ(control_panel_state().buttons[0], nullptr);
  control_resume();
  EXPECT_EQ(run_control().paused, 0);
}

}  // namespace
