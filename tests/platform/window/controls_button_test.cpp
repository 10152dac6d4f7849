// The push button on the headless host: the pressed look follows the mouse while held, a
// release inside clicks, Space clicks the focused button, and a new caption is repainted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/look.h"
#include "tests/platform/window/window_test_fixture.h"

namespace {

using namespace platform;
using window_test::recorded;

// The id comes back in MSG_COMMAND, packed with BUTTON_CLICKED into wparam, which is how clicks()
// ties a notification to this button.
constexpr int kId = 7;
// The position is in the parent's coordinates, while mouse steps use the button's own: x runs from
// 0 to 59 and y from 0 to 23 inside it, and its last pixel is at 69,33 in the parent's picture.
constexpr int kLeft = 10, kTop = 10, kWidth = 60, kHeight = 24;

class ButtonTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = top();
    show_window(parent, ShowCommand::Show);
    button = create_window("button", "Start", STYLE_CHILD | STYLE_VISIBLE | STYLE_TABSTOP, kLeft, kTop, kWidth,
                           kHeight, parent, kId, nullptr);
    ASSERT_NE(button, nullptr);
    // Painting and then emptying the record leaves each test with a drawn button and a record free
    // of messages from the setup.
    headless::run_pending();
    recorded().clear();
  }

  // The outer corner is white when raised and black when pushed in.
  bool looks_pressed() {
    // Pending work runs first, so the pixel read below shows the state after the latest input
    // rather than an earlier paint.
    headless::run_pending();
    const ColorValue corner = headless::pixels(parent).pixel(kLeft, kTop);
    // Without this check a corner of some third colour would pass for a raised button, since only
    // kDark counts as pressed.
    EXPECT_TRUE(corner == look::kDark || corner == look::kLight) << std::hex << corner;
    return corner == look::kDark;
  }
  // The dotted focus rectangle starts four pixels in from the corner.
  bool shows_focus() {
    headless::run_pending();
    return headless::pixels(parent).pixel(kLeft + 4, kTop + 4) == look::kDark;
  }

  // Counts the clicks the parent was told of since SetUp cleared the record, so the number grows
  // over a test. It reads the record as it stands, without running pending work, and checks that
  // each notification names the current button.
  int clicks() {
    int n = 0;
    for (const auto& r : recorded()) {
      if (r.window != parent || r.message != MSG_COMMAND) continue;
      EXPECT_EQ(r.wparam, make_param(kId, BUTTON_CLICKED));
      EXPECT_EQ(r.lparam, reinterpret_cast<MessageParam>(button));
      ++n;
    }
    return n;
  }

  // Cuts the button's rectangle out of the parent's picture. The result is a copy, so it can still
  // be compared after the button is destroyed.
  Surface button_pixels() {
    headless::run_pending();
    const Surface all = headless::pixels(parent);
    Surface part(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) part.set_pixel(x, y, all.pixel(kLeft + x, kTop + y));
    return part;
  }

  Window* parent = nullptr;
  Window* button = nullptr;
};

enum class Act { Press, Move, Release };
struct Step {
  Act act;
  int x, y;  // button client coordinates
  bool pressed_after;
};
// The clicks field is the total after the last step, not a count for each step.
struct MouseCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

class ButtonMouse : public ButtonTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(ButtonMouse, LookFollowsThePointerAndReleaseInsideClicks) {
  for (const Step& step : GetParam().steps) {
    switch (step.act) {
      case Act::Press: headless::press(button, step.x, step.y); break;
      case Act::Move: headless::move(button, step.x, step.y); break;
      case Act::Release: headless::release(button, step.x, step.y); break;
    }
    // Checking the look also runs pending work, so every step takes effect before the next one is
    // sent.
    EXPECT_EQ(looks_pressed(), step.pressed_after) << "after step at " << step.x << "," << step.y;
  }
  EXPECT_EQ(clicks(), GetParam().clicks);
}

// The drag cases sit on the edges: y = kHeight (24) is the first row below the button and must
// look raised, while kWidth - 1, kHeight - 1 (59,23) is the last pixel inside and must look
// pressed again. Each name becomes part of a test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonMouse,
    ::testing::Values(
        MouseCase{"ClickInside", {{Act::Press, 5, 5, true}, {Act::Release, 5, 5, false}}, 1},
        MouseCase{"DragOutLeftAndRelease",
                  {{Act::Press, 5, 5, true}, {Act::Move, -3, 5, false}, {Act::Release, -3, 5, false}},
                  0},
        MouseCase{"DragOutBelowAndRelease",
                  {{Act::Press, 30, 20, true}, {Act::Move, 30, kHeight, false}, {Act::Release, 30, kHeight, false}},
                  0},
        MouseCase{"DragOutAndBackIn",
                  {{Act::Press, 5, 5, true},
                   {Act::Move, 90, 5, false},
                   {Act::Move, kWidth - 1, kHeight - 1, true},
                   {Act::Release, kWidth - 1, kHeight - 1, false}},
                  1},
        MouseCase{"MovesWithoutPressDoNothing",
                  {{Act::Move, 5, 5, false}, {Act::Release, 5, 5, false}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, SpaceOnTheFocusedButtonPressesOnDownAndClicksOnUp) {
  EXPECT_FALSE(shows_focus());
  set_focus(button);
  EXPECT_TRUE(shows_focus());
  headless::key_down(KEY_SPACE);
  EXPECT_TRUE(looks_pressed());
  EXPECT_EQ(clicks(), 0);
  headless::key_up(KEY_SPACE);
  EXPECT_FALSE(looks_pressed());
  EXPECT_EQ(clicks(), 1);
  // Other keys do nothing.
  headless::press_key(KEY_RETURN);
  headless::press_key('A');
  EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonTest, ClickingFocusesTheButton) {
  headless::click(button, 5, 5);
  headless::run_pending();
  EXPECT_EQ(focus_window(), button);
  EXPECT_TRUE(shows_focus());
}

// The focus leaves between key down and key up, so the button must drop both its pressed look and
// the waiting click.
TEST_F(ButtonTest, LosingTheFocusWhileSpaceIsHeldCancelsTheClick) {
  set_focus(button);
  headless::key_down(KEY_SPACE);
  headless::run_pending();
  set_focus(parent);
  headless::key_up(KEY_SPACE);
  EXPECT_FALSE(looks_pressed());
  EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonTest, NewCaptionIsRepaintedAsIfCreatedWithIt) {
  const Surface start = button_pixels();
  set_window_text(button, "Pause");
  EXPECT_EQ(window_text(button), "Pause");
  const Surface changed = button_pixels();
  destroy_window(button);
  // The replacement takes the same place, size and id, so any differing pixel comes from how the
  // caption was changed.
  button = create_window("button", "Pause", STYLE_CHILD | STYLE_VISIBLE, kLeft, kTop, kWidth, kHeight, parent, kId,
                         nullptr);
  const Surface fresh = button_pixels();
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(changed.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
      // Each differing pixel adds one. This guards against the comparison above passing merely
      // because neither caption was drawn.
      differing += start.pixel(x, y) != changed.pixel(x, y);
    }
  }
  EXPECT_GT(differing, 10);  // the caption really is drawn
}

// A parent that destroys the button when it is clicked (a view window's Close button does).
TEST_F(ButtonTest, ParentMayDestroyTheButtonInItsClickHandler) {
  // The button disappears during its own click notification, so its code must not touch its state
  // once the parent has been told.
  window_test::answer() = [&](Window* w, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    if (w == parent && m == MSG_COMMAND) destroy_window(button);
    return std::nullopt;
  };
  headless::click(button, 5, 5);
  headless::run_pending();
  EXPECT_FALSE(is_window(button));
  // Further input after the destruction shows that nothing still leads to the old window; these
  // lines pass by not crashing.
  set_focus(parent);
  headless::press_key(KEY_SPACE);
  headless::run_pending();
}

TEST_F(ButtonTest, DisabledButtonIgnoresMouseAndSpace) {
  Window* off = create_window("button", "Off", STYLE_CHILD | STYLE_VISIBLE | STYLE_DISABLED, 100, 10, 60, 24, parent,
                              9, nullptr);
  headless::click(off, 5, 5);
  set_focus(off);
  headless::press_key(KEY_SPACE);
  headless::run_pending();
  // The record must hold no command from either button, as the fixture's own one is never touched
  // here.
  for (const auto& r : recorded()) EXPECT_NE(r.message, MSG_COMMAND);
  // The zero-sized, parentless kind used to measure the system font is harmless too.
  Window* probe = create_window("button", "", STYLE_DISABLED, 0, 0, 0, 0, nullptr, 0, nullptr);
  ASSERT_NE(probe, nullptr);
  DrawContext* dc = get_dc(probe);
  release_dc(probe, dc);
  EXPECT_TRUE(destroy_window(probe));
}

}  // namespace
