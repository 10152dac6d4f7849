// The keyboard shortcuts: each one once, where they apply and where keys stay their own, and the
// keyboard's steps queuing where the Step button's merge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/print.h"
#include "framework/shell/review_steps.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/framework/shell/console_test_support.h"
#include "tests/support/fresh_framework.h"
#include "tests/support/picture_difference.h"
#include "tests/support/running_run_control.h"

namespace {

namespace headless = platform::headless;

int quit_calls = 0;
void record_quit() { ++quit_calls; }

class ShortcutKeysTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    run_control_test::hold_paused(record_quit);
    quit_calls = 0;
    clear_step_commands();
    // A view that has shown a few frames, for the keys to step through (the history itself has
    // tests of its own).
    view_ = std::make_unique<View>();
    view_->Open("frames", COORDS_FIXED, 120, 90);
    headless::run_pending();
    for (int t = 0; t < kFrames; ++t) view_->AnimateOne(t);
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
    view_.reset();
    clear_step_commands();
    FreshFrameworkTest::TearDown();
  }

  static platform::Window* control(int id) { return control_panel_state().controls[id]; }
  static std::string caption() { return platform::window_text(control(PANEL_START_BUTTON)); }

  // One frame's pump_messages; a pump that would hold is let go, and counted as held. The let-go
  // steps a view showing a past frame forward: back_when_held, if given, is how far back the
  // view was when the pump held.
  bool frame_passes(int* back_when_held = nullptr) {
    bool held = false;
    headless::set_idle_hook([this, &held, back_when_held] {
      if (run_control().paused != 0 && run_control().step_requested == 0 && queued_step_commands() == 0) {
        if (!held && back_when_held != nullptr) *back_when_held = FramesBack();
        held = true;
        run_control().step_requested = 1;
      }
    });
    pump_messages();
    headless::set_idle_hook(nullptr);
    return !held;
  }
  // Frames that go through before the pump holds, at most limit.
  int frames_through(int limit = 10) {
    int n = 0;
    while (n < limit && frame_passes()) ++n;
    return n;
  }

  // How many frames before the live one the view shows.
  int FramesBack() const {
    const FrameHistory* history = view_->GetHistory();
    return static_cast<int>(history->NewestFrame() - history->ShownFrame());
  }

  static constexpr int kFrames = 6;
  platform::Window* panel_ = nullptr;
  std::unique_ptr<View> view_;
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

  const struct {
    int key;  // or a character typed when 0
    char typed;
    int back;  // frames back afterwards
  } steps[] = {{platform::KEY_LEFT, 0, 1}, {0, ',', 2}, {platform::KEY_HOME, 0, kFrames}, {platform::KEY_END, 0, 0},
               {platform::KEY_LEFT, 0, 1}, {platform::KEY_LEFT, 0, 2}};
  for (const auto& step : steps) {
    if (step.key != 0) {
      headless::press_key(step.key);
    } else {
      headless::type_text(std::string(1, step.typed).c_str());
    }
    // The key alone, not a pump: a pump's let-go would step on towards the live frame.
    handle_pending_messages();
    EXPECT_EQ(FramesBack(), step.back) << "after " << (step.key != 0 ? step.key : step.typed);
  }
  // While a past frame shows, Step goes forward through it instead of drawing a new frame.
  headless::press_key(platform::KEY_RIGHT);
  int back = -1;
  EXPECT_FALSE(frame_passes(&back));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(FramesBack(), 0) << "the let-go stepped the rest of the way";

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
  EXPECT_EQ(FramesBack(), 0);
  EXPECT_TRUE(frame_passes());
  int back = -1;
  EXPECT_FALSE(frame_passes(&back));
  EXPECT_EQ(back, 1);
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
  EXPECT_EQ(FramesBack(), 0);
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
    EXPECT_EQ(FramesBack(), 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(picture::difference(headless::pixels(windows[i]), before[i]).pixels, 0) << "window " << i;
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
