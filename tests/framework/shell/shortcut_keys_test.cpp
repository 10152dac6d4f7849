// The keyboard shortcuts: each one once, where they apply and where keys stay their own, and the
// keyboard's steps queuing where the Step button's merge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/view.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/print.h"
#include "framework/shell/review_steps.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/framework/shell/console_test_support.h"
#include "tests/support/exact_picture.h"
#include "tests/support/fresh_framework.h"
#include "tests/support/running_run_control.h"

namespace {

namespace headless = platform::headless;

int quit_calls = 0;
void record_quit() { ++quit_calls; }

// What the keys asked of the views' history (the history itself has tests of its own).
struct ReviewCalls {
  int back = 0, forward = 0, first = 0, live = 0;
};
ReviewCalls review_calls;
bool in_review = false;

class ShortcutKeysTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    run_control_test::hold_paused(record_quit);
    quit_calls = 0;
    review_calls = {};
    in_review = false;
    ReviewControls review;
    review.reviewing = [] { return in_review; };
    review.step_back = [] { ++review_calls.back; return true; };
    review.step_forward = [] { ++review_calls.forward; return true; };
    review.to_first = [] { ++review_calls.first; };
    review.to_live = [] { ++review_calls.live; };
    set_review_controls(review);
    clear_step_commands();
    panel_ = create_control_panel(5, 10, 528, 86);
    ASSERT_NE(panel_, nullptr);
    platform::show_window(panel_, platform::ShowCommand::Show);
    console_set_input_keyboard();
    console_open(540, 10, 300, 300);
    headless::run_pending();
    platform::set_focus(console_window());  // the idle console: its keys are shortcuts
  }
  void TearDown() override {
    headless::set_idle_hook(nullptr);
    set_review_controls({});
    clear_step_commands();
    FreshFrameworkTest::TearDown();
  }

  static platform::Window* control(int id) { return control_panel_state().controls[id]; }
  static std::string caption() { return platform::window_text(control(PANEL_START_BUTTON)); }

  // One frame's pump_messages; a pump that would hold is let go, and counted as held.
  static bool frame_passes() {
    bool held = false;
    headless::set_idle_hook([&held] {
      if (run_control().paused != 0 && run_control().step_requested == 0 && queued_step_commands() == 0) {
        held = true;
        run_control().step_requested = 1;
      }
    });
    pump_messages();
    headless::set_idle_hook(nullptr);
    return !held;
  }
  // Frames that go through before the pump holds, at most limit.
  static int frames_through(int limit = 10) {
    int n = 0;
    while (n < limit && frame_passes()) ++n;
    return n;
  }

  platform::Window* panel_ = nullptr;
};

TEST_F(ShortcutKeysTest, EachShortcutOnce) {
  platform::set_focus(panel_);
  headless::press_key(platform::KEY_SPACE);  // Start
  EXPECT_TRUE(frame_passes());
  EXPECT_EQ(caption(), "Pause");
  EXPECT_EQ(run_control().paused, 0);
  headless::press_key(platform::KEY_SPACE);  // Pause
  EXPECT_EQ(frames_through(), 0);
  EXPECT_EQ(caption(), "Run");

  headless::press_key(platform::KEY_RIGHT);  // Step
  EXPECT_EQ(frames_through(), 1);
  headless::type_text(".");
  EXPECT_EQ(frames_through(), 1);

  control_set_speed(50);
  headless::type_text("+");
  frames_through();
  EXPECT_EQ(control_panel_state().speed_position, 60.0f);
  headless::type_text("--");
  frames_through();
  EXPECT_EQ(control_panel_state().speed_position, 40.0f);

  headless::press_key(platform::KEY_LEFT);
  headless::type_text(",");
  headless::press_key(platform::KEY_HOME);
  headless::press_key(platform::KEY_END);
  frames_through();
  EXPECT_EQ(review_calls.back, 2);
  EXPECT_EQ(review_calls.first, 1);
  EXPECT_EQ(review_calls.live, 1);
  // While a past frame shows, Step goes forward through it instead of drawing a new frame.
  in_review = true;
  headless::press_key(platform::KEY_RIGHT);
  headless::set_idle_hook([] {
    in_review = false;  // at the live frame again, and a step to let the pump go
    run_control().step_requested = 1;
  });
  pump_messages();
  EXPECT_EQ(review_calls.forward, 1);
  in_review = false;

  EXPECT_EQ(quit_calls, 0);
  headless::type_text("\x11");  // Ctrl+Q
  frames_through();
  EXPECT_EQ(quit_calls, 1);
}

TEST_F(ShortcutKeysTest, KeyboardStepsQueueWhereStepClicksMerge) {
  for (int i = 0; i < 3; ++i) headless::press_key(platform::KEY_RIGHT);
  EXPECT_EQ(frames_through(), 3);
  // Three clicks that arrive before the next frame are one step.
  const platform::PixelRect step = platform::client_rect(control(PANEL_STEP_BUTTON));
  for (int i = 0; i < 3; ++i) headless::click(control(PANEL_STEP_BUTTON), step.width() / 2, step.height() / 2);
  EXPECT_EQ(frames_through(), 1);
  // A step back pressed behind two steps waits for them to be drawn.
  platform::set_focus(console_window());
  headless::press_key(platform::KEY_RIGHT);
  headless::press_key(platform::KEY_RIGHT);
  headless::press_key(platform::KEY_LEFT);
  EXPECT_TRUE(frame_passes());
  EXPECT_EQ(review_calls.back, 0);
  EXPECT_TRUE(frame_passes());
  EXPECT_FALSE(frame_passes());
  EXPECT_EQ(review_calls.back, 1);
}

TEST_F(ShortcutKeysTest, AFocusedButtonPressesItselfOnceAndAScrollBarKeepsItsKeys) {
  platform::set_focus(control(PANEL_STEP_BUTTON));
  headless::press_key(platform::KEY_SPACE);  // the Step button, once; not Start as well
  EXPECT_EQ(frames_through(), 1);
  EXPECT_EQ(caption(), "Run");
  platform::set_focus(control(PANEL_START_BUTTON));
  headless::press_key(platform::KEY_SPACE);
  EXPECT_TRUE(frame_passes());
  EXPECT_EQ(caption(), "Pause");  // pressed once: twice would have paused again
  headless::press_key(platform::KEY_SPACE);
  EXPECT_EQ(frames_through(), 0);

  platform::set_focus(control(PANEL_SPEED_BAR));
  control_set_speed(50);
  headless::press_key(platform::KEY_LEFT);
  headless::press_key(platform::KEY_END);
  EXPECT_EQ(frames_through(), 0);
  EXPECT_EQ(control_panel_state().speed_position, 100.0f);  // the bar's own End
  EXPECT_EQ(review_calls.back, 0);
}

TEST_F(ShortcutKeysTest, AConsoleReadTakesEveryCharacterButCtrlQWhichQuits) {
  console_print("?\n");
  control_set_speed(50);
  int idle = 0;
  headless::set_idle_hook([&idle] {
    if (++idle == 1) headless::type_text(" +-.,\x11x\n");
  });
  EXPECT_STREQ(console_read_line(), " +-.,x");
  headless::set_idle_hook(nullptr);
  EXPECT_EQ(control_panel_state().speed_position, 50.0f);
  EXPECT_EQ(run_control().paused, 1);
  EXPECT_EQ(quit_calls, 1);
  EXPECT_EQ(queued_step_commands(), 0);
}

TEST_F(ShortcutKeysTest, TypingIntoTheConsoleWhileItReadsNoLineDoesNothingAndChangesNoPixel) {
  // Paused at the first frame with a view on the screen, as every program starts.
  View view;
  view.Open("keys", COORDS_FIXED, 300, 200);
  headless::run_pending();
  platform::set_focus(console_window());
  control_set_speed(50);
  EXPECT_EQ(frames_through(), 0);
  platform::Window* windows[] = {panel_, console_window(), view.window->window()};
  std::vector<platform::Surface> before;
  for (platform::Window* w : windows) before.push_back(headless::pixels(w));

  const struct {
    const char* what;
    const char* text;  // typed; null: the Space key pressed
  } cases[] = {
      {"a value typed early", "0.5 0.5"}, {"step", "."}, {"step back", ","},
      {"faster", "+"}, {"slower", "-"}, {"Space", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text != nullptr) {
      headless::type_text(c.text);
    } else {
      headless::press_key(platform::KEY_SPACE);
    }
    EXPECT_EQ(frames_through(), 0);
    EXPECT_EQ(caption(), "Start");
    EXPECT_EQ(control_panel_state().speed_position, 50.0f);
    EXPECT_EQ(review_calls.back, 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(exact_picture::differing_pixels(headless::pixels(windows[i]), before[i]), 0) << "window " << i;
    }
  }
  // The keys that type nothing stay shortcuts there.
  headless::press_key(platform::KEY_RIGHT);
  EXPECT_EQ(frames_through(), 1);
  headless::type_text("\x11");
  frames_through();
  EXPECT_EQ(quit_calls, 1);
}

}  // namespace
