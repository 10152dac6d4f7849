// The horizontal scroll bar on the headless host: each region and key reports its code to the
// parent, dragging the thumb reports track and final positions, and only the parent moves it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/look.h"
#include "platform/window/controls/scroll_layout.h"
#include "tests/platform/window/window_test_fixture.h"

namespace {

using namespace platform;
using window_test::recorded;

// 200 x 20: arrows 0..19 and 180..199, a 20-pixel thumb travelling over 20..179.
constexpr int kWidth = 200, kHeight = 20;
using Codes = std::vector<std::pair<unsigned, int>>;  // (scroll code, position)

class ScrollBarTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = top("panel", STYLE_OVERLAPPEDWINDOW, 300, 120);
    show_window(parent, ShowCommand::Show);
    bar = create_window("scrollbar", "", STYLE_CHILD | STYLE_VISIBLE | STYLE_TABSTOP, 0, 0, kWidth, kHeight, parent, 3,
                        nullptr);
    ASSERT_NE(bar, nullptr);
    set_scroll_range(bar, 0, 100, false);
    set_scroll_pos(bar, 50, true);  // thumb at 90..109
    headless::run_pending();
    recorded().clear();
  }

  Codes codes() {
    headless::run_pending();
    Codes out;
    for (const auto& r : recorded()) {
      if (r.window != parent || r.message != MSG_HSCROLL) continue;
      EXPECT_EQ(r.lparam, reinterpret_cast<MessageParam>(bar));
      out.emplace_back(low_word(r.wparam), static_cast<int>(high_word(r.wparam)));
    }
    recorded().clear();
    return out;
  }

  // The thumb's right edge is the rightmost black pixel of the trough on its middle row (the
  // focus dots lie inside the thumb, left of it).
  int thumb_right_edge() {
    headless::run_pending();
    const Surface s = headless::pixels(parent);
    for (int x = kWidth - kHeight - 1; x >= kHeight; --x) {
      if (s.pixel(x, kHeight / 2) == look::kDark) return x;
    }
    return -1;
  }

  Window* parent = nullptr;
  Window* bar = nullptr;
};

struct RegionCase {
  const char* name;
  int x;
  unsigned code;
};

class ScrollBarRegions : public ScrollBarTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(ScrollBarRegions, ClickReportsItsCodeThenEndScroll) {
  headless::click(bar, GetParam().x, kHeight / 2);
  EXPECT_EQ(codes(), (Codes{{GetParam().code, 0}, {SCROLL_END, 0}}));
  EXPECT_EQ(scroll_pos(bar), 50);  // the parent did not move it, so it stays
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollBarRegions,
                         ::testing::Values(RegionCase{"LeftArrow", 3, SCROLL_LINE_LEFT},
                                           RegionCase{"RightArrow", kWidth - 1, SCROLL_LINE_RIGHT},
                                           RegionCase{"TroughLeftOfThumb", 89, SCROLL_PAGE_LEFT},
                                           RegionCase{"TroughRightOfThumb", 110, SCROLL_PAGE_RIGHT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenReportsTheFinalPosition) {
  headless::press(bar, 100, 10);  // 10 pixels into the thumb
  EXPECT_EQ(codes(), Codes{});
  headless::move(bar, 130, 10);   // thumb start 120: 100 * 100 / 140 = 71.4
  headless::move(bar, 130, 25);   // off the bar, same place along it: nothing new
  headless::move(bar, 500, 10);   // clamped to the end
  EXPECT_EQ(codes(), (Codes{{SCROLL_THUMB_TRACK, 71}, {SCROLL_THUMB_TRACK, 100}}));
  EXPECT_EQ(thumb_right_edge(), kWidth - kHeight - 1);  // drawn where it is dragged
  headless::move(bar, -50, 10);
  headless::release(bar, -50, 10);
  EXPECT_EQ(codes(), (Codes{{SCROLL_THUMB_TRACK, 0}, {SCROLL_THUMB_POSITION, 0}, {SCROLL_END, 0}}));
  // Nobody set the position: the thumb goes back to 50.
  EXPECT_EQ(scroll_pos(bar), 50);
  EXPECT_EQ(thumb_right_edge(), 109);
}

struct KeyCase {
  int key;
  unsigned code;
};

class ScrollBarKeys : public ScrollBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollBarKeys, FocusedBarReportsTheKeysCodeAndEndsOnKeyUp) {
  set_focus(bar);
  headless::key_down(GetParam().key);
  EXPECT_EQ(codes(), (Codes{{GetParam().code, 0}}));
  headless::key_up(GetParam().key);
  EXPECT_EQ(codes(), (Codes{{SCROLL_END, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollBarKeys,
                         ::testing::Values(KeyCase{KEY_LEFT, SCROLL_LINE_LEFT}, KeyCase{KEY_UP, SCROLL_LINE_LEFT},
                                           KeyCase{KEY_RIGHT, SCROLL_LINE_RIGHT},
                                           KeyCase{KEY_DOWN, SCROLL_LINE_RIGHT},
                                           KeyCase{KEY_PAGE_UP, SCROLL_PAGE_LEFT},
                                           KeyCase{KEY_PAGE_DOWN, SCROLL_PAGE_RIGHT},
                                           KeyCase{KEY_HOME, SCROLL_LEFT}, KeyCase{KEY_END, SCROLL_RIGHT}));

TEST_F(ScrollBarTest, OtherKeysReportNothing) {
  set_focus(bar);
  headless::press_key(KEY_SPACE);
  headless::press_key(KEY_RETURN);
  headless::type_text("a");
  EXPECT_EQ(codes(), Codes{});
}

TEST_F(ScrollBarTest, PositionIsClampedAndRedrawnOnlyWhenAsked) {
  EXPECT_EQ(set_scroll_pos(bar, 0, false), 50);
  EXPECT_EQ(thumb_right_edge(), 109);  // not redrawn yet
  EXPECT_EQ(set_scroll_pos(bar, 0, true), 0);
  EXPECT_EQ(thumb_right_edge(), 39);
  EXPECT_EQ(set_scroll_pos(bar, 250, true), 0);
  EXPECT_EQ(scroll_pos(bar), 100);
  EXPECT_EQ(thumb_right_edge(), 179);
  set_scroll_range(bar, 0, 40, true);  // the position follows the range in
  EXPECT_EQ(scroll_pos(bar), 40);
  EXPECT_EQ(send_message(bar, SCROLL_GETPOS, 0, 0), 40);
  EXPECT_EQ(send_message(bar, SCROLL_SETPOS, 20, 1), 40);
  EXPECT_EQ(thumb_right_edge(), 109);
  // A window that is not a scroll bar is left alone.
  EXPECT_EQ(set_scroll_pos(parent, 5, true), 0);
  EXPECT_EQ(scroll_pos(parent), 0);
}

// The control panel's way: the parent sets the position for every code it gets.
TEST_F(ScrollBarTest, ParentThatFollowsTheCodesMovesTheThumb) {
  window_test::answer() = [&](Window* w, unsigned m, MessageParam wp, MessageParam) -> std::optional<MessageParam> {
    if (w != parent || m != MSG_HSCROLL) return std::nullopt;
    const int pos = scroll_pos(bar);
    switch (low_word(wp)) {
      case SCROLL_LINE_LEFT: set_scroll_pos(bar, pos - 1, true); break;
      case SCROLL_PAGE_RIGHT: set_scroll_pos(bar, pos + 21, true); break;
      case SCROLL_THUMB_POSITION: set_scroll_pos(bar, static_cast<int>(high_word(wp)), true); break;
      default: break;
    }
    return 0;
  };
  headless::click(bar, 3, 10);
  headless::run_pending();
  EXPECT_EQ(scroll_pos(bar), 49);
  headless::click(bar, 150, 10);
  headless::run_pending();
  EXPECT_EQ(scroll_pos(bar), 70);
  headless::press(bar, 125, 10);  // thumb at 118..137
  headless::move(bar, 25, 10);
  headless::release(bar, 25, 10);
  headless::run_pending();
  EXPECT_EQ(scroll_pos(bar), 0);
}

TEST(ScrollLayout, GeometryHitsAndPositionsAgree) {
  const ScrollLayout l = layout_scroll_bar(200, 20, 0, 100, 50, 0);
  EXPECT_EQ(l.arrow, 20);
  EXPECT_EQ(l.thumb_start, 90);
  EXPECT_EQ(l.thumb_length, 20);
  for (int pos : {0, 1, 33, 50, 99, 100}) {
    const ScrollLayout at = layout_scroll_bar(200, 20, 0, 100, pos, 0);
    EXPECT_EQ(scroll_pos_for_thumb(at, 0, 100, at.thumb_start), pos) << pos;
  }
  // An empty range has no thumb; the trough halves still page.
  const ScrollLayout empty = layout_scroll_bar(200, 20, 5, 5, 5, 0);
  EXPECT_EQ(empty.thumb_length, 0);
  EXPECT_EQ(hit_scroll_bar(empty, 60), ScrollPart::PageBack);
  EXPECT_EQ(hit_scroll_bar(empty, 150), ScrollPart::PageForward);
  // Too short for arrows and thumb: arrows share the length and nothing overflows.
  const ScrollLayout tiny = layout_scroll_bar(30, 20, 0, 100, 100, 0);
  EXPECT_EQ(tiny.arrow, 15);
  EXPECT_EQ(tiny.thumb_length, 0);
  EXPECT_EQ(hit_scroll_bar(tiny, -1), ScrollPart::None);
  EXPECT_EQ(hit_scroll_bar(tiny, 30), ScrollPart::None);
  // A page-sized thumb shows the page's share of the range; huge ranges do not overflow.
  const ScrollLayout paged = layout_scroll_bar(200, 16, 0, 30, 0, 10);
  EXPECT_EQ(paged.thumb_length, 168 * 10 / 40);
  const ScrollLayout huge = layout_scroll_bar(200, 16, -2000000000, 2000000000, 2000000000, 0);
  EXPECT_EQ(huge.thumb_start + huge.thumb_length, 184);
}

}  // namespace
