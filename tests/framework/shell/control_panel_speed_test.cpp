// The panel's speed scroll bar: each scroll code's move and clamping, through the real bar where
// a user would use it, and the frame delay each position gives.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/scroll_layout.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"

namespace {

namespace headless = platform::headless;

// Moves the speed bar and checks that the bar, the panel's stored position and run control's frame
// delay agree afterwards. Most moves go through the bar as clicks, keys or a drag, while two
// scroll codes are sent straight to the panel. The fixture builds a shown panel with the real
// set_speed callback, and each table row first sets its starting position through
// control_set_speed. The last test swaps the callback to show that the delay comes from it.
void ignore_quit() {}

class ControlPanelSpeedTest : public FreshFrameworkTest {
 protected:
  // The callbacks are installed before the panel exists, and the bar's handle can be fetched only
  // once the panel has been created.
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    set_control_callbacks(toggle_pause, request_step, set_speed, hideViewWindow, ignore_quit);
    panel_ = create_control_panel(5, 10, 528, 86);
    ASSERT_NE(panel_, nullptr);
    platform::show_window(panel_, platform::ShowCommand::Show);
    headless::run_pending();
    bar_ = control_panel_state().scroll_bar;
    ASSERT_NE(bar_, nullptr);
  }

  // Read from the bar itself, so that a stored position in the panel that drifts from it shows up
  // as a difference.
  int position() const { return platform::scroll_pos(bar_); }

  // Where on the bar a part lies, for the bar's current position.
  int point_on(platform::ScrollPart part) const {
    const platform::PixelRect area = platform::client_rect(bar_);
    // The layout is worked out anew on each call because the thumb, and with it both trough parts,
    // moves with the position.
    const platform::ScrollLayout layout =
        platform::layout_scroll_bar(area.width(), area.height(), 0, 100, position(), 0);
    switch (part) {
      case platform::ScrollPart::LineBack: return layout.arrow / 2;
      case platform::ScrollPart::LineForward: return layout.length - layout.arrow / 2;
      // One pixel inside the trough's outer end is the point farthest from the thumb, so a page
      // click works with the thumb close to that end.
      case platform::ScrollPart::PageBack: return layout.trough_start() + 1;
      case platform::ScrollPart::PageForward: return layout.trough_end() - 1;
      default: return layout.thumb_start + layout.thumb_length / 2;
    }
  }

  // The point is checked against the layout before the click. If the thumb leaves a trough part no
  // room, the test fails here instead of clicking some other part.
  void click(platform::ScrollPart part) {
    const int x = point_on(part);
    ASSERT_EQ(platform::hit_scroll_bar(platform::layout_scroll_bar(platform::client_rect(bar_).width(),
                                                                   platform::client_rect(bar_).height(), 0,
                                                                   100, position(), 0),
                                       x),
              part);
    headless::click(bar_, x, platform::client_rect(bar_).height() / 2);
    headless::run_pending();
  }

  // Skips the bar and gives the panel the scroll code directly, so the bar moves only if the
  // panel's handler moves it.
  void scroll_code(unsigned code, unsigned pos = 0) {
    platform::send_message(panel_, platform::MSG_HSCROLL, platform::make_param(code, pos),
                           reinterpret_cast<platform::MessageParam>(bar_));
  }

  platform::Window* panel_ = nullptr;
  platform::Window* bar_ = nullptr;
};

TEST_F(ControlPanelSpeedTest, StartsAtFastWithTheFullRange) {
  EXPECT_EQ(position(), 100);
  EXPECT_EQ(control_panel_state().speed_position, 100.0f);
  // The key press goes to the window with the focus, so the bar must have it first.
  platform::set_focus(bar_);
  headless::press_key(platform::KEY_HOME);
  headless::run_pending();
  EXPECT_EQ(position(), 0);  // the bar's range reaches down to 0 as well
}

enum class How { LineLeft, LineRight, PageLeft, PageRight, Home, End, DragToStart, Track, EndScroll };

// A row starts at from and must end at to, with delay as the resulting frame delay.
struct Move {
  const char* name;
  int from;
  How how;
  int to;
  int delay;
};

TEST_F(ControlPanelSpeedTest, ScrollCodesMoveAndClampThePosition) {
  // A page is 21: 100 goes to 79 and 40 to 61, while 15 - 21 = -6 stops at 0 and 90 + 21 = 111
  // stops at 100. Delays follow the position reached, so a move that is clamped or changes nothing
  // still has one to check.
  const Move moves[] = {
      {"line right at the end", 100, How::LineRight, 100, 0},
      {"line left", 50, How::LineLeft, 49, 50},
      {"line left at the start", 0, How::LineLeft, 0, 100},
      {"page left moves 21", 100, How::PageLeft, 79, 20},
      {"page left stops at 0", 15, How::PageLeft, 0, 100},
      {"page right stops at 100", 90, How::PageRight, 100, 0},
      {"page right moves 21", 40, How::PageRight, 61, 38},
      {"home", 40, How::Home, 0, 100},
      {"end", 40, How::End, 100, 0},
      {"thumb dragged to the start", 100, How::DragToStart, 0, 100},
      {"thumb track", 0, How::Track, 25, 75},
      {"end of scroll leaves it", 40, How::EndScroll, 40, 59},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    // Setting the start here makes each row independent of the one before.
    control_set_speed(m.from);
    ASSERT_EQ(position(), m.from);
    switch (m.how) {
      case How::LineLeft: click(platform::ScrollPart::LineBack); break;
      case How::LineRight: click(platform::ScrollPart::LineForward); break;
      case How::PageLeft: click(platform::ScrollPart::PageBack); break;
      case How::PageRight: click(platform::ScrollPart::PageForward); break;
      case How::Home:
      case How::End:
        platform::set_focus(bar_);
        headless::press_key(m.how == How::Home ? platform::KEY_HOME : platform::KEY_END);
        headless::run_pending();
        break;
      // The drag passes through a point on the bar and then goes 40 pixels beyond its left end, so
      // the position has to stop at 0 and stay there after the release.
      case How::DragToStart: {
        const int y = platform::client_rect(bar_).height() / 2;
        headless::press(bar_, point_on(platform::ScrollPart::Thumb), y);
        headless::move(bar_, 60, y);
        headless::move(bar_, -40, y);
        headless::release(bar_, -40, y);
        headless::run_pending();
        break;
      }
      case How::Track: scroll_code(platform::SCROLL_THUMB_TRACK, 25); break;
      // This sends position 0 with the code, so a handler that took it as a target would jump from
      // 40 to 0.
      case How::EndScroll: scroll_code(platform::SCROLL_END); break;
    }
    EXPECT_EQ(position(), m.to);
    EXPECT_EQ(control_panel_state().speed_position, static_cast<float>(m.to));
    EXPECT_EQ(run_control().frame_delay, m.delay);
  }
}

// For 10 the fraction 0.1 is slightly larger in single precision, which leaves just under 90 and
// gives 89. The fractions 0.25 and 0.5 are exact, so 25 and 50 give 75 and 50.
TEST_F(ControlPanelSpeedTest, PositionsGiveTheirFrameDelays) {
  struct Case {
    int position;
    int delay;
  };
  // The fraction is rounded to single precision first, so some positions come out one lower.
  for (const Case c : {Case{0, 100}, Case{10, 89}, Case{25, 75}, Case{50, 50}, Case{99, 0}, Case{100, 0}}) {
    SCOPED_TRACE(c.position);
    control_set_speed(c.position);
    EXPECT_EQ(position(), c.position);
    EXPECT_EQ(run_control().frame_delay, c.delay);
  }
}

TEST_F(ControlPanelSpeedTest, SpeedGoesThroughTheInstalledCallback) {
  // It is static because a lambda without captures cannot use an ordinary local; -1 lies outside
  // the range of fractions, so it shows whether the callback ran.
  static float seen = -1.0f;
  run_control().set_speed = [](float* fraction) { seen = *fraction; };
  // The usual callback would turn position 10 into a delay of 89, so a remaining 33 shows that
  // nothing else wrote it.
  run_control().frame_delay = 33;
  control_set_speed(10);
  EXPECT_EQ(seen, 0.1f);
  EXPECT_EQ(run_control().frame_delay, 33);  // only the callback decides the delay
}

}  // namespace
