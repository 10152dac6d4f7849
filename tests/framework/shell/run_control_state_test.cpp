// Run control: the speed arithmetic, pausing and stepping, and pump_messages' hold and release.
#include "framework/shell/run_control.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"

namespace {

using RunControlTest = FreshFrameworkTest;

TEST_F(RunControlTest, SpeedPositionsGiveTheirFrameDelays) {
  struct Case {
    int position;
    int delay;
  };
  // The fraction is single precision, so 10 and 99 come out one below 100 - position.
  for (const Case c : {Case{0, 100}, Case{10, 89}, Case{25, 75}, Case{50, 50}, Case{99, 0},
                       Case{100, 0}}) {
    SCOPED_TRACE(c.position);
    float fraction = static_cast<float>(c.position) / 100.0f;
    // No case expects -1, so a call that left the delay alone would fail even where the previous
    // case gave the same answer, as 99 and 100 both give 0.
    run_control().frame_delay = -1;
    set_speed(&fraction);
    EXPECT_EQ(run_control().frame_delay, c.delay);
  }
}

TEST_F(RunControlTest, SpeedStaysWithinItsRangeForAnyFraction) {
  // 1e30 is far beyond an int, so the fraction has to be brought into range before any conversion
  // to a whole delay.
  for (float fraction : {-5.0f, 7.0f, 1e30f, -1e30f}) {
    set_speed(&fraction);
    EXPECT_GE(run_control().frame_delay, 0);
    EXPECT_LE(run_control().frame_delay, 100);
  }
  // NaN compares false with any limit, so comparisons alone may not catch it. The delay from
  // before the call has to stay, and 42 makes a change to either end of the range visible.
  run_control().frame_delay = 42;
  float not_a_number = std::numeric_limits<float>::quiet_NaN();
  set_speed(&not_a_number);
  EXPECT_EQ(run_control().frame_delay, 42);
}

TEST_F(RunControlTest, StartsPausedAndPauseAndStepChangeTheFlags) {
  EXPECT_TRUE(run_control().initialised);
  run_control().paused = 1;
  toggle_pause();
  EXPECT_EQ(run_control().paused, 0);
  request_step();  // a step while running pauses
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_EQ(run_control().step_requested, 1);
  // Stepping while already paused keeps the pause, since request_step sets the flag rather than
  // toggling it.
  request_step();
  EXPECT_EQ(run_control().paused, 1);
  toggle_pause();
  EXPECT_EQ(run_control().paused, 0);
}

// With no panel window set, the controls write the run state themselves. Pausing twice stays
// paused, unlike two calls of toggle_pause.
TEST_F(RunControlTest, ProgrammaticControlsWithoutAPanelChangeTheState) {
  set_control_panel_window(nullptr);
  run_control().paused = 0;
  run_control().frame_delay = 60;
  control_resume();  // running already: nothing changes
  EXPECT_EQ(run_control().paused, 0);
  control_pause();
  EXPECT_EQ(run_control().paused, 1);
  control_pause();
  EXPECT_EQ(run_control().paused, 1);
  control_resume();
  EXPECT_EQ(run_control().paused, 0);

  // The argument is a position from 0 to 100, not a delay: 10 gives 89, the same as set_speed with
  // a fraction of 0.1.
  control_set_speed(10);
  EXPECT_EQ(run_control().frame_delay, 89);
  // A pending step, a running state and a delay of 89 go in, so each of the three checks after the
  // reset sees a real change.
  run_control().step_requested = 1;
  control_reset();
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_EQ(run_control().step_requested, 0);
  EXPECT_EQ(run_control().frame_delay, 0);

  disable_pause_handling();
  EXPECT_EQ(run_control().pause_handling, 0);
}

// A panel stand-in that records the messages the programmatic controls send it.
std::vector<platform::Message> panel_messages;
// Commands and scroll messages are recorded and go no further, so a state change seen in the test
// comes from the control function and not from a panel reacting. The rest takes the default
// handling that a window needs.
platform::MessageParam recording_panel(platform::Window* window, unsigned message,
                                       platform::MessageParam wparam, platform::MessageParam lparam) {
  if (message == platform::MSG_COMMAND || message == platform::MSG_HSCROLL) {
    panel_messages.push_back({window, message, wparam, lparam});
    return 0;
  }
  return platform::default_window_proc(window, message, wparam, lparam);
}

TEST_F(RunControlTest, ProgrammaticControlsSendThePanelItsMessages) {
  platform::WindowClass panel_class;
  panel_class.name = "RunControlTestPanel";
  panel_class.procedure = recording_panel;
  platform::register_window_class(panel_class);
  platform::Window* panel = platform::create_window("RunControlTestPanel", "panel", 0, 0, 0, 100,
                                                    60, nullptr, 0, nullptr);
  ASSERT_NE(panel, nullptr);
  set_control_panel_window(panel);
  // Cleared after the window is made, so that only messages from the four controls below are
  // counted.
  panel_messages.clear();
  run_control().paused = 0;
  control_reset();
  // The run is already paused by the reset, yet the message is still sent: with a panel present,
  // the decision is left to it.
  control_pause();
  control_resume();
  control_set_speed(37);
  EXPECT_EQ(run_control().paused, 1);  // control_reset's own part; the rest is the panel's
  // An assertion that stops the test, because the lines below index the first four messages.
  ASSERT_EQ(panel_messages.size(), 4u);
  EXPECT_EQ(panel_messages[0].id, unsigned{platform::MSG_COMMAND});
  EXPECT_EQ(platform::low_word(panel_messages[0].wparam), unsigned{PANEL_COMMAND_RESET});
  EXPECT_EQ(platform::low_word(panel_messages[1].wparam), unsigned{PANEL_COMMAND_PAUSE});
  EXPECT_EQ(platform::low_word(panel_messages[2].wparam), unsigned{PANEL_COMMAND_RESUME});
  EXPECT_EQ(panel_messages[3].id, unsigned{platform::MSG_HSCROLL});
  EXPECT_EQ(platform::low_word(panel_messages[3].wparam), platform::SCROLL_THUMB_POSITION);
  // The scroll message packs two values in wparam: the kind of scroll in the low word and the
  // position, 37, in the high word.
  EXPECT_EQ(platform::high_word(panel_messages[3].wparam), 37u);
  // The panel is unset before it is destroyed, so that no later control call sends to a window
  // that is gone.
  set_control_panel_window(nullptr);
  platform::destroy_window(panel);
}

}  // namespace

namespace {

// pump_messages on the headless host: the idle hook plays the user pressing Step.
TEST_F(RunControlTest, EachStepLetsExactlyOneFrameThrough) {
  run_control().paused = 1;
  run_control().step_requested = 0;
  run_control().pause_handling = 1;
  int frames = 0, steps = 0;
  std::vector<int> frames_seen_at_step;
  // The hook captures locals by reference, so it is removed before they go out of scope. Its
  // request_step is what ends each hold; without it the paused pump would keep waiting.
  platform::headless::set_idle_hook([&] {
    // Called only while a pump holds; every hold must come after exactly one frame per step.
    frames_seen_at_step.push_back(frames);
    ++steps;
    request_step();
  });
  for (int i = 0; i < 4; ++i) {
    pump_messages();
    ++frames;
    // The pump uses up the request before it returns. The first hold therefore sees 0 frames and
    // the next sees 1; a request left standing would let a second frame through without a hold.
    EXPECT_EQ(run_control().step_requested, 0);
  }
  platform::headless::set_idle_hook(nullptr);
  EXPECT_EQ(frames_seen_at_step, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(steps, 4);
}

// The window's user data holds the address of an int in the test, so it must be set before the
// first MSG_USER arrives.
platform::MessageParam counting_proc(platform::Window* window, unsigned message,
                                     platform::MessageParam wparam, platform::MessageParam lparam) {
  if (message == platform::MSG_USER) ++*reinterpret_cast<int*>(platform::user_data(window));
  return platform::default_window_proc(window, message, wparam, lparam);
}

TEST_F(RunControlTest, WithoutPauseHandlingPendingMessagesAreHandledAndNothingHolds) {
  platform::WindowClass counter_class;
  counter_class.name = "RunControlTestCounter";
  counter_class.procedure = counting_proc;
  platform::register_window_class(counter_class);
  platform::Window* counter =
      platform::create_window("RunControlTestCounter", "", 0, 0, 0, 40, 40, nullptr, 0, nullptr);
  ASSERT_NE(counter, nullptr);
  int handled = 0;
  platform::set_user_data(counter, reinterpret_cast<platform::MessageParam>(&handled));
  run_control().paused = 1;
  run_control().step_requested = 0;
  // Paused with no step requested is the state that holds in the test above. Here no idle hook
  // could end a hold, so the pump returns only because pause handling is off.
  disable_pause_handling();
  platform::post_message(counter, platform::MSG_USER, 0, 0);
  platform::post_message(counter, platform::MSG_USER, 0, 0);
  pump_messages();  // paused, but returns
  EXPECT_EQ(handled, 2);
  platform::destroy_window(counter);
}

}  // namespace
