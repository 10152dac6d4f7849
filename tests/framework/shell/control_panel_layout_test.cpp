// The panel's controls: their classes, texts, styles and places in font units, and the colours
// the panel gives its static texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"

namespace {

namespace headless = platform::headless;

// Builds a panel on the headless host at a chosen character size and compares what the window
// layer reports with tables of expected values. The fixture installs the run control callbacks;
// make_panel then sets the character units, creates and shows the panel and handles pending
// messages. The layout tests pass the panel to expect_controls, which walks the panel's control
// array and the table together by control id. The colour test sends the panel a colour message
// itself, then checks the pixels that were drawn.
void ignore_quit() {}

class ControlPanelLayoutTest : public FreshFrameworkTest {
 protected:
  // The character units are globals, so they are saved here, before make_panel changes them.
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    saved_width_ = char_width;
    saved_height_ = char_height;
    set_control_callbacks(toggle_pause, request_step, set_speed, hideViewWindow, ignore_quit);
  }
  // The units go back after the base fixture's own teardown, so a later test in the same process
  // starts from the saved size.
  void TearDown() override {
    FreshFrameworkTest::TearDown();
    set_layout_units(saved_width_, saved_height_);
  }

  // The units must be set before the panel is created, since the places of its controls follow
  // from them. The panel is 66 characters wide and the last control ends at 64: 512 of 528 pixels
  // at a width of 8. The result may be null, so each test asserts on it first.
  platform::Window* make_panel(int width, int height) {
    set_layout_units(width, height);
    platform::Window* panel = create_control_panel(5, 10, 66 * width, 90);
    if (panel != nullptr) platform::show_window(panel, platform::ShowCommand::Show);
    headless::run_pending();
    return panel;
  }

  int saved_width_ = 0;
  int saved_height_ = 0;
};

// A row's index in its table is the control id, so rows must stand in the order of the panel's
// ids.
struct Expected {
  const char* class_name;
  const char* text;
  platform::PixelRect rect;  // left, top, right, bottom in the panel's client area
  unsigned style;
};

// Styles are compared for equality, so an extra flag fails just as a missing one does.
constexpr unsigned kButton =
    platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_GROUP | platform::STYLE_TABSTOP;
constexpr unsigned kText = platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STATIC_CENTER;
constexpr unsigned kBar = platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_TABSTOP;

// Taking the array by reference fixes its size at PANEL_CONTROL_COUNT, so the loop cannot run past
// the table.
void expect_controls(const Expected (&expected)[PANEL_CONTROL_COUNT], platform::Window* panel) {
  for (int id = 0; id < PANEL_CONTROL_COUNT; ++id) {
    SCOPED_TRACE(id);
    platform::Window* w = control_panel_state().controls[id];
    // A failed assertion here leaves this helper, not the calling test.
    ASSERT_TRUE(platform::is_window(w));
    EXPECT_EQ(platform::parent_window(w), panel);
    EXPECT_EQ(platform::control_id(w), id);
    EXPECT_EQ(platform::window_class_name(w), expected[id].class_name);
    EXPECT_EQ(platform::window_text(w), expected[id].text);
    EXPECT_EQ(platform::window_style(w), expected[id].style);
    const platform::PixelRect r = platform::window_rect(w);
    EXPECT_EQ(r.left, expected[id].rect.left);
    EXPECT_EQ(r.top, expected[id].rect.top);
    EXPECT_EQ(r.right, expected[id].rect.right);
    EXPECT_EQ(r.bottom, expected[id].rect.bottom);
  }
}

// In character widths the controls span 1-7, 8-14, 16-20, 21-51, 52-56 and 58-64. A button is 16 x
// 7/4 = 28 pixels high, from 16 to 44; a text starts at 16 x 1.3 = 20.8, cut to 20, and is one
// character high.
TEST_F(ControlPanelLayoutTest, ControlsSitInFontUnits) {
  platform::Window* panel = make_panel(8, 16);
  ASSERT_NE(panel, nullptr);
  // Heights of 7/4 character heights are whole pixels; the texts sit 1.3 heights down.
  const Expected eight_by_sixteen[PANEL_CONTROL_COUNT] = {
      {"button", "Start", {8, 16, 56, 44}, kButton},    {"button", "Step", {64, 16, 112, 44}, kButton},
      {"static", "Slow", {128, 20, 160, 36}, kText},    {"scrollbar", "", {168, 16, 408, 44}, kBar},
      {"static", "Fast", {416, 20, 448, 36}, kText},    {"button", "Quit", {464, 16, 512, 44}, kButton},
  };
  expect_controls(eight_by_sixteen, panel);
  // The buttons array and scroll_bar hold the same windows as the control array, so both ways of
  // reaching a control must agree.
  EXPECT_EQ(control_panel_state().buttons[0], control_panel_state().controls[PANEL_START_BUTTON]);
  EXPECT_EQ(control_panel_state().buttons[1], control_panel_state().controls[PANEL_STEP_BUTTON]);
  EXPECT_EQ(control_panel_state().buttons[2], control_panel_state().controls[PANEL_QUIT_BUTTON]);
  EXPECT_EQ(control_panel_state().scroll_bar, control_panel_state().controls[PANEL_SPEED_BAR]);
}

// The columns are the same multiples as at 8 x 16, so the fractions arise in the heights alone.
TEST_F(ControlPanelLayoutTest, OddUnitsTruncateTheFractions) {
  platform::Window* panel = make_panel(7, 15);
  ASSERT_NE(panel, nullptr);
  // 7 x 15 / 4 = 26 in integers; 15 + 4.5 = 19.5 truncates to 19.
  const Expected seven_by_fifteen[PANEL_CONTROL_COUNT] = {
      {"button", "Start", {7, 15, 49, 41}, kButton},    {"button", "Step", {56, 15, 98, 41}, kButton},
      {"static", "Slow", {112, 19, 140, 34}, kText},    {"scrollbar", "", {147, 15, 357, 41}, kBar},
      {"static", "Fast", {364, 19, 392, 34}, kText},    {"button", "Quit", {406, 15, 448, 41}, kButton},
  };
  expect_controls(seven_by_fifteen, panel);
}

TEST_F(ControlPanelLayoutTest, StaticTextsGetBlackOnTheBackground) {
  platform::Window* panel = make_panel(8, 16);
  ASSERT_NE(panel, nullptr);
  const platform::ColorValue tan = platform::rgb(210, 180, 140);

  platform::DrawContext dc;
  // The context starts with colours the panel should not give, so a handler that left them alone
  // would fail.
  dc.text_color = platform::rgb(1, 2, 3);
  dc.background_color = platform::rgb(4, 5, 6);
  const platform::MessageParam answer = platform::send_message(
      panel, platform::MSG_CTLCOLORSTATIC, reinterpret_cast<platform::MessageParam>(&dc),
      reinterpret_cast<platform::MessageParam>(control_panel_state().controls[PANEL_SLOW_TEXT]));
  EXPECT_EQ(dc.text_color, platform::rgb(0, 0, 0));
  EXPECT_EQ(dc.background_color, tan);
  // The answer is a brush pointer carried in a message parameter; it is compared by address, so an
  // equal copy would not do.
  ASSERT_EQ(reinterpret_cast<const platform::Brush*>(answer), &background_brush);
  EXPECT_EQ(background_brush.style, platform::BrushStyle::Solid);
  EXPECT_EQ(background_brush.color, tan);

  // On screen: the panel and the texts' cells are tan, and every pixel of a text lies between
  // tan and black (the letters are blended), some of them near black.
  const platform::Surface shown = headless::pixels(panel);
  // This point lies above and to the left of the first control, which starts at (8, 16), so it
  // shows the panel itself.
  EXPECT_EQ(shown.pixel(2, 2), tan);
  for (int id : {PANEL_SLOW_TEXT, PANEL_FAST_TEXT}) {
    SCOPED_TRACE(id);
    const platform::PixelRect r = platform::window_rect(control_panel_state().controls[id]);
    EXPECT_EQ(shown.pixel(r.left, r.top), tan);
    // A blank cell would pass the blend check, so dark pixels are counted too.
    int dark = 0, off_blend = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const platform::ColorValue c = shown.pixel(x, y);
        // Red is the low byte, then green, then blue. A half blend has red 105, which calls for
        // green 90 and blue 70; the tolerance of 3 absorbs rounding.
        const int red = static_cast<int>(c & 0xFF), green = static_cast<int>((c >> 8) & 0xFF),
                  blue = static_cast<int>((c >> 16) & 0xFF);
        // A blend keeps tan's proportions: green = red x 180/210, blue = red x 140/210.
        off_blend += std::abs(red * 180 / 210 - green) > 3 || std::abs(red * 140 / 210 - blue) > 3 || red > 210;
        dark += red < 50;
      }
    }
    EXPECT_EQ(off_blend, 0);
    EXPECT_GT(dark, 5);
  }
}

}  // namespace
