// The multi-line edit control on the headless host: the messages the console uses, typing and
// keys, the text limit and its notification, scrolling to the caret, its scroll bars, the wheel,
// and the parent's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/raster/raster.h"
#include "platform/text/font.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/scroll_layout.h"
#include "tests/platform/window/window_test_fixture.h"
#include "tests/support/picture_difference.h"
#include "tests/support/whole_repaint.h"

namespace {

using namespace platform;
using window_test::recorded;

constexpr int kId = 4;
constexpr int kWidth = 200, kHeight = 120;  // both scroll bars: a 184 x 104 text area

class EditTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = top("console", STYLE_OVERLAPPEDWINDOW, 300, 200);
    show_window(parent, ShowCommand::Show);
    edit = create_window("edit", "",
                         STYLE_CHILD | STYLE_VISIBLE | STYLE_VSCROLL | STYLE_HSCROLL | EDIT_MULTILINE |
                             EDIT_AUTOVSCROLL | EDIT_AUTOHSCROLL | EDIT_NOHIDESEL | EDIT_WANTRETURN,
                         0, 0, kWidth, kHeight, parent, kId, nullptr);
    ASSERT_NE(edit, nullptr);
    headless::run_pending();
    recorded().clear();
  }

  MessageParam send(unsigned m, MessageParam wp = 0, MessageParam lp = 0) { return send_message(edit, m, wp, lp); }
  // As the console prints: every character a character message at the caret.
  void print(const std::string& text) {
    for (unsigned char c : text) send(MSG_CHAR, c, 1);
  }
  void select(int from, int to) { send(EDIT_SETSEL, from, to); }
  // Thirteen lines, more than a view shows, the caret at the end of the last, and painted.
  void print_rows_past_a_view() {
    for (int i = 0; i < 12; ++i) print("row " + std::to_string(i) + "\n");
    print("last");
    headless::run_pending();
  }
  std::pair<int, int> selection() {
    const MessageParam sel = send(EDIT_GETSEL);
    return {static_cast<int>(low_word(sel)), static_cast<int>(high_word(sel))};
  }
  int full_notices() {
    int n = 0;
    for (const auto& r : recorded()) {
      if (r.window == parent && r.message == MSG_COMMAND) {
        EXPECT_EQ(r.wparam, make_param(kId, EDIT_NOTIFY_MAXTEXT));
        EXPECT_EQ(r.lparam, reinterpret_cast<MessageParam>(edit));
        ++n;
      }
    }
    return n;
  }
  EditView view() {
    EditView v;
    EXPECT_TRUE(edit_view(edit, &v));
    return v;
  }
  // Paints what is pending, then how many pixels a repaint of the whole control changes.
  long pixels_a_whole_repaint_changes() {
    const whole_repaint::Pictures pictures = whole_repaint::paint_then_repaint_whole(edit);
    return picture::difference(pictures.painted, pictures.whole).pixels;
  }

  Window* parent = nullptr;
  Window* edit = nullptr;
};

TEST_F(EditTest, PrintedTextCountsBreaksAsTwoAndLineQueriesAgree) {
  print("How many vertices?\n7\n\nlast");
  EXPECT_EQ(edit_text(edit), "How many vertices?\r\n7\r\n\r\nlast");
  EXPECT_EQ(send(MSG_GETTEXTLENGTH), 29);
  EXPECT_EQ(send(EDIT_GETLINECOUNT), 4);
  struct Line {
    int start, length;
  };
  const std::vector<Line> lines = {{0, 18}, {20, 1}, {23, 0}, {25, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(send(EDIT_LINEINDEX, i), lines[i].start) << i;
    EXPECT_EQ(send(EDIT_LINELENGTH, lines[i].start), lines[i].length) << i;
    EXPECT_EQ(send(EDIT_LINEFROMCHAR, lines[i].start), i) << i;
  }
  EXPECT_EQ(send(EDIT_LINEINDEX, 4), -1);
  EXPECT_EQ(send(EDIT_LINEINDEX, -1), 25);  // the caret's line: the caret is at the end
  EXPECT_EQ(selection(), std::make_pair(29, 29));
  EXPECT_EQ(send(EDIT_LINELENGTH, -1), 4);
  select(2, 22);  // from line 0 to line 1: 2 unselected before, 0 after
  EXPECT_EQ(send(EDIT_LINELENGTH, -1), 2);
}

TEST_F(EditTest, GetLineCopiesUpToTheCapacityWithoutANul) {
  print("first\nsecond line");
  struct Case {
    int line;
    int capacity;
    std::string copied;
  };
  for (const Case& c : std::vector<Case>{{1, 399, "second line"}, {1, 3, "sec"}, {0, 5, "first"}, {2, 399, ""},
                                         {-1, 399, ""}, {1, 0, ""}}) {
    char buffer[400];
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    buffer[0] = static_cast<char>(c.capacity & 0xFF);
    buffer[1] = static_cast<char>(c.capacity >> 8);
    const MessageParam count = send(EDIT_GETLINE, c.line, reinterpret_cast<MessageParam>(buffer));
    ASSERT_EQ(count, static_cast<MessageParam>(c.copied.size())) << c.line << "/" << c.capacity;
    if (count > 0) {
      EXPECT_EQ(std::string(buffer, count), c.copied);
    }
    EXPECT_EQ(buffer[count < 2 ? 2 : count], 'Z');  // nothing written past the copy
  }
  EXPECT_EQ(send(EDIT_GETLINE, 0, 0), 0);
}

struct ReplaceCase {
  const char* name;
  int from, to;
  const char* with;
  const char* text;
  int caret;
};

class EditReplace : public EditTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditReplace, ReplacesTheSelectionAndLeavesTheCaretAfterIt) {
  print("abc\ndef");
  select(GetParam().from, GetParam().to);
  send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(GetParam().with));
  EXPECT_EQ(edit_text(edit), GetParam().text);
  EXPECT_EQ(selection(), std::make_pair(GetParam().caret, GetParam().caret));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditReplace,
    ::testing::Values(ReplaceCase{"InsertAtCaret", 1, 1, "X", "aXbc\r\ndef", 2},
                      ReplaceCase{"AcrossTheBreak", 2, 6, "-", "ab-ef", 3},
                      ReplaceCase{"WithBreaks", 0, 3, "1\n2", "1\r\n2\r\ndef", 4},
                      ReplaceCase{"ReversedSelection", 8, 5, "", "abc\r\n", 5},
                      ReplaceCase{"MinusOneSelectsToTheEnd", 3, -1, "!", "abc!", 4},
                      ReplaceCase{"TrimLikeTheConsole", 0, 5, "", "def", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, CharactersBackspaceAndControlCodes) {
  print("ab");
  send(MSG_CHAR, 13, 1);
  print("c");
  for (int code : {1, 9, 27, 31}) send(MSG_CHAR, code, 1);
  EXPECT_EQ(edit_text(edit), "ab\r\nc");
  send(MSG_CHAR, 8, 1);
  send(MSG_CHAR, 8, 1);  // removes the whole line break
  EXPECT_EQ(edit_text(edit), "ab");
  select(0, 0);
  send(MSG_CHAR, 8, 1);  // nothing before the caret
  EXPECT_EQ(edit_text(edit), "ab");
  select(0, 2);
  send(MSG_CHAR, 0xE9, 1);  // Latin-1 replaces the selection
  EXPECT_EQ(edit_text(edit), "\xE9");
}

TEST_F(EditTest, TypedKeysReachTheFocusedControl) {
  set_focus(edit);
  headless::type_text("hi\nyou\b!");
  headless::run_pending();
  EXPECT_EQ(edit_text(edit), "hi\r\nyo!");
}

struct KeyCase {
  const char* name;
  int caret;             // before
  std::vector<int> keys;  // KEY_SHIFT toggles shift: down the first time, up the second
  int anchor_after, caret_after;
  const char* text;
};

class EditKeys : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, MoveTheCaretAndEdit) {
  print("abc\nde\nabcde");  // lines start at 0, 5 and 9; 14 in all
  select(GetParam().caret, GetParam().caret);
  bool shift = false;
  for (int key : GetParam().keys) {
    if (key == KEY_SHIFT) {
      send(shift ? MSG_KEYUP : MSG_KEYDOWN, KEY_SHIFT, 0);
      shift = !shift;
    } else {
      send(MSG_KEYDOWN, key, 0);
    }
  }
  const auto [from, to] = selection();
  EXPECT_EQ(std::min(GetParam().anchor_after, GetParam().caret_after), from);
  EXPECT_EQ(std::max(GetParam().anchor_after, GetParam().caret_after), to);
  // The caret (not just the selection's far end) is on the expected line.
  EXPECT_EQ(send(EDIT_LINEINDEX, -1), send(EDIT_LINEINDEX, send(EDIT_LINEFROMCHAR, GetParam().caret_after)));
  EXPECT_EQ(edit_text(edit), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditKeys,
    ::testing::Values(KeyCase{"LeftOverABreak", 5, {KEY_LEFT}, 3, 3, "abc\r\nde\r\nabcde"},
                      KeyCase{"RightOverABreak", 3, {KEY_RIGHT}, 5, 5, "abc\r\nde\r\nabcde"},
                      KeyCase{"LeftAtStartStays", 0, {KEY_LEFT}, 0, 0, "abc\r\nde\r\nabcde"},
                      KeyCase{"HomeAndEnd", 6, {KEY_HOME}, 5, 5, "abc\r\nde\r\nabcde"},
                      KeyCase{"End", 5, {KEY_END}, 7, 7, "abc\r\nde\r\nabcde"},
                      KeyCase{"DownKeepsTheColumnAcrossAShortLine", 3, {KEY_DOWN, KEY_DOWN}, 12, 12,
                              "abc\r\nde\r\nabcde"},
                      KeyCase{"UpFromTheFirstLineStays", 1, {KEY_UP}, 1, 1, "abc\r\nde\r\nabcde"},
                      KeyCase{"DeleteJoinsLines", 3, {KEY_DELETE}, 3, 3, "abcde\r\nabcde"},
                      KeyCase{"DeleteAtTheEndDoesNothing", 14, {KEY_DELETE}, 14, 14, "abc\r\nde\r\nabcde"},
                      KeyCase{"ShiftExtendsTheSelection", 1, {KEY_SHIFT, KEY_RIGHT, KEY_RIGHT, KEY_SHIFT}, 1, 3,
                              "abc\r\nde\r\nabcde"},
                      KeyCase{"DeleteRemovesTheSelection", 1, {KEY_SHIFT, KEY_END, KEY_SHIFT, KEY_DELETE}, 1, 1,
                              "a\r\nde\r\nabcde"},
                      KeyCase{"LeftCollapsesASelection", 2, {KEY_SHIFT, KEY_DOWN, KEY_SHIFT, KEY_LEFT}, 2, 2,
                              "abc\r\nde\r\nabcde"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, TheCharacterThatHitsTheLimitIsReportedAndNotInserted) {
  send(EDIT_LIMITTEXT, 6);
  print("abcde");
  EXPECT_EQ(full_notices(), 0);
  send(MSG_CHAR, 13, 1);  // a break needs two
  EXPECT_EQ(full_notices(), 1);
  print("f");
  print("g");
  EXPECT_EQ(full_notices(), 2);
  EXPECT_EQ(edit_text(edit), "abcdef");
  // Replacing inside a full control is fine while the length stays within the limit.
  select(0, 1);
  print("Z");
  EXPECT_EQ(edit_text(edit), "Zbcdef");
  // Replace-selection keeps what fits, never half a break, and reports the rest.
  select(6, 6);
  send(EDIT_LIMITTEXT, 8);
  send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>("x\ny"));
  EXPECT_EQ(edit_text(edit), "Zbcdefx");
  EXPECT_EQ(full_notices(), 3);
}

// The console's answer to the notification: delete the older half of the lines, put the caret
// at the end, and carry on. It edits the control from inside the character's handling.
TEST_F(EditTest, ParentMayTrimTheTextWhileBeingNotified) {
  window_test::answer() = [&](Window* w, unsigned m, MessageParam wp, MessageParam) -> std::optional<MessageParam> {
    if (w != parent || m != MSG_COMMAND || high_word(wp) != EDIT_NOTIFY_MAXTEXT) return std::nullopt;
    const MessageParam lines = send(EDIT_GETLINECOUNT);
    select(0, static_cast<int>(send(EDIT_LINEINDEX, lines / 2)));
    send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(""));
    const int end = static_cast<int>(send(MSG_GETTEXTLENGTH));
    select(end, end);
    return 0;
  };
  std::string expected;
  for (int i = 0; i < 6000; ++i) print(std::to_string(i % 10) + "line\n");
  EXPECT_GT(full_notices(), 0);
  EXPECT_LE(send(MSG_GETTEXTLENGTH), EDIT_DEFAULT_TEXT_LIMIT);
  EXPECT_GT(send(MSG_GETTEXTLENGTH), EDIT_DEFAULT_TEXT_LIMIT / 3);
  // The last lines are whole and in order.
  const std::string text = edit_text(edit);
  EXPECT_EQ(text.substr(text.size() - 21), "7line\r\n8line\r\n9line\r\n");
}

TEST_F(EditTest, DefaultLimitAppliesAfterLimitZero) {
  send(EDIT_LIMITTEXT, 10);
  send(EDIT_LIMITTEXT, 0);
  const std::string big(EDIT_DEFAULT_TEXT_LIMIT - 1, 'x');
  send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(big.c_str()));
  print("yz");
  EXPECT_EQ(send(MSG_GETTEXTLENGTH), EDIT_DEFAULT_TEXT_LIMIT);
  EXPECT_EQ(full_notices(), 1);
}

TEST_F(EditTest, ScrollsToTheCaretBothWays) {
  const int visible = view().visible_lines;
  ASSERT_GT(visible, 2);
  for (int i = 0; i < 30; ++i) print("line\n");
  EXPECT_EQ(view().first_line, 31 - visible);
  select(0, 0);
  EXPECT_EQ(view().first_line, 0);
  select(-1, -1);  // a start of -1 only drops the selection
  EXPECT_EQ(selection(), std::make_pair(0, 0));
  send(EDIT_SETSEL, 0, -1);
  EXPECT_EQ(view().first_line, 31 - visible);
  select(-1, 0);
  EXPECT_EQ(selection(), std::make_pair(static_cast<int>(send(MSG_GETTEXTLENGTH)), static_cast<int>(send(MSG_GETTEXTLENGTH))));

  // Sideways: a long line scrolls so that the caret stays in the text area, a new line back.
  print(std::string(80, 'W'));
  const int caret_x = platform::system_font().advance('W') * 80 + 1;
  EXPECT_GT(view().scroll_x, 0);
  EXPECT_LE(caret_x - view().scroll_x, kWidth - 16);
  EXPECT_GE(caret_x - view().scroll_x, 0);
  print("\n");
  EXPECT_EQ(view().scroll_x, 0);
  send(MSG_KEYDOWN, KEY_UP, 0);
  send(MSG_KEYDOWN, KEY_END, 0);
  EXPECT_GT(view().scroll_x, 0);
  send(MSG_KEYDOWN, KEY_HOME, 0);
  EXPECT_EQ(view().scroll_x, 0);
}

TEST_F(EditTest, ScrollBarsAndWheelScrollTheView) {
  for (int i = 0; i < 40; ++i) print(std::string(60, 'm') + "\n");
  select(0, 0);
  const EditView start = view();
  ASSERT_EQ(start.first_line, 0);
  const int v = kWidth - 8;  // the vertical bar's middle column
  headless::click(edit, v, kHeight - 16 - 4);  // its down arrow
  headless::run_pending();
  EXPECT_EQ(view().first_line, 1);
  headless::click(edit, v, kHeight - 16 - 24);  // the trough below the thumb
  headless::run_pending();
  EXPECT_EQ(view().first_line, 1 + start.visible_lines);
  headless::click(edit, v, 4);  // the up arrow
  headless::run_pending();
  EXPECT_EQ(view().first_line, start.visible_lines);

  headless::wheel(edit, 50, 50, -1);  // towards the user: three lines further down
  headless::run_pending();
  EXPECT_EQ(view().first_line, start.visible_lines + 3);
  headless::wheel(edit, 50, 50, 100);
  headless::run_pending();
  EXPECT_EQ(view().first_line, 0);

  headless::click(edit, kWidth - 16 - 4, kHeight - 8);  // the horizontal bar's right arrow
  headless::run_pending();
  EXPECT_GT(view().scroll_x, 0);
  EXPECT_EQ(selection(), std::make_pair(0, 0));  // scrolling leaves the caret alone

  // Dragging the vertical thumb to the bottom shows the last lines.
  const PixelRect area = client_rect(edit);
  headless::press(edit, v, 20);
  headless::move(edit, v, area.bottom + 200);
  headless::release(edit, v, area.bottom + 200);
  headless::run_pending();
  EXPECT_EQ(view().first_line, 41 - start.visible_lines);
}

TEST_F(EditTest, ClickPlacesTheCaretAndDragSelects) {
  print("abc\ndefgh");
  const int line_height = system_font().metrics().height;
  headless::press(edit, 1, line_height + 2);  // start of the second line
  headless::move(edit, 150, line_height + 2);  // past its end
  headless::release(edit, 150, line_height + 2);
  headless::run_pending();
  EXPECT_EQ(focus_window(), edit);
  EXPECT_EQ(selection(), std::make_pair(5, 10));
}

TEST_F(EditTest, ColoursComeFromTheParent) {
  const Brush black{BrushStyle::Solid, rgb(0, 0, 0), {}};
  window_test::answer() = [&](Window* w, unsigned m, MessageParam wp, MessageParam lp) -> std::optional<MessageParam> {
    if (w != parent || m != MSG_CTLCOLOREDIT) return std::nullopt;
    EXPECT_EQ(lp, reinterpret_cast<MessageParam>(edit));
    auto* dc = reinterpret_cast<DrawContext*>(wp);
    dc->text_color = rgb(255, 255, 255);
    dc->background_color = rgb(0, 0, 0);
    return reinterpret_cast<MessageParam>(&black);
  };
  print("Hello");
  invalidate_window(edit, nullptr, false);
  headless::run_pending();
  const Surface s = headless::pixels(parent);
  const int line_height = system_font().metrics().height;
  int bright = 0;
  for (int y = 0; y < line_height; ++y) {
    for (int x = 0; x < 60; ++x) {
      const ColorValue c = s.pixel(x, y);
      EXPECT_EQ(red_of(c), blue_of(c)) << x << "," << y;  // grey levels only: white over black
      bright += red_of(c) > 200;
    }
  }
  EXPECT_GT(bright, 10);
  EXPECT_EQ(s.pixel(150, 60), rgb(0, 0, 0));
}

}  // namespace

namespace {

// How far right a line drawn at the left edge with the caret at its end reaches: the margin, its
// glyphs' advances and ink, and the caret.
int reach_with_caret(const std::string& line) {
  const Font& font = system_font();
  int pen = 1, reach = 0;
  for (unsigned char c : line) {
    reach = std::max(reach, pen + font.glyph(c).left + font.glyph(c).width);
    pen += font.advance(c);
  }
  return std::max(reach, pen + 1);
}

// Typing within a line repaints and presents that line alone, as far as its text and the caret
// reach before or after, and the control then shows what a repaint of the whole of it shows; a
// line break, which moves more, presents more.
TEST_F(EditTest, TypingWithinALineRepaintsOnlyThatLine) {
  print("first line\r\nsecond\r\nthird");
  set_focus(edit);
  headless::run_pending();
  const int line_height = system_font().metrics().height;
  std::string line = "third";
  // An accented capital reaches above the row's top.
  for (const char* typed : {"x", "yz", "\b", "\xD4"}) {
    SCOPED_TRACE(typed);
    const std::int64_t before = headless::presented_pixels_total();
    const int reach_before = reach_with_caret(line);
    print(typed);
    headless::run_pending();
    line = edit_text(edit).substr(edit_text(edit).rfind('\n') + 1);
    const std::int64_t presented = headless::presented_pixels_total() - before;
    EXPECT_GT(presented, 0);
    EXPECT_LE(presented, std::int64_t{line_height} * std::max(reach_before, reach_with_caret(line)));
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
  }
  const std::int64_t before = headless::presented_pixels_total();
  print("\r\n");
  headless::run_pending();
  EXPECT_GT(headless::presented_pixels_total() - before, std::int64_t{kWidth} * line_height);
}

}  // namespace

namespace {

// The console's commonest frame: a line typed at the bottom and Enter, which scrolls the view by a
// line. Where every row then shows what it showed (the same line over and over), nothing is
// copied and only the typed character's row is repainted, with the vertical bar around its
// thumb's ends when they move; where the rows change, they are moved and repainted only as wide
// as what they show.
TEST_F(EditTest, AScrollRepaintsOnlyWhatChanges) {
  set_focus(edit);
  for (int i = 0; i < 20; ++i) print("1\n");
  headless::run_pending();
  constexpr int kBar = 16;
  auto thumb = [&] {
    const EditView v = view();
    const int lines = static_cast<int>(send(EDIT_GETLINECOUNT));
    return layout_scroll_bar(kHeight - kBar, kBar, 0, lines - v.visible_lines, v.first_line, v.visible_lines);
  };
  const std::int64_t typed_row = std::int64_t{system_font().metrics().height} * reach_with_caret("1");
  int still = 0, moved = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const ScrollLayout was = thumb();
    const std::int64_t before = headless::presented_pixels_total();
    print("1\n");
    headless::run_pending();
    const std::int64_t presented = headless::presented_pixels_total() - before;
    const ScrollLayout now = thumb();
    const int shift = std::abs(now.thumb_start - was.thumb_start) +
                      std::abs(now.thumb_start + now.thumb_length - was.thumb_start - was.thumb_length);
    if (shift == 0) {
      ++still;
      EXPECT_LE(presented, typed_row);
    } else {
      ++moved;
      EXPECT_LE(presented, typed_row + kBar * (shift + 4));  // each end's move and its two-pixel bevel
    }
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
  }
  EXPECT_GT(still, 0);
  EXPECT_GT(moved, 0);

  // Lines of two widths in turn: every row shows another line after each break.
  const std::string wide = "bbbbbbbb";
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::int64_t before = headless::presented_pixels_total();
    print(i % 2 == 0 ? "a\n" : wide + "\n");
    headless::run_pending();
    EXPECT_LE(headless::presented_pixels_total() - before,
              std::int64_t{reach_with_caret(wide)} * (kHeight - kBar) + kBar * (kHeight - kBar));
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
  }
}

// What another draws over the control and asks to have repainted is repainted, whatever the
// control remembers showing there: with an erase or without, across rows, over a bar or the
// corner, and beside a repaint the control asked for itself.
TEST_F(EditTest, AnotherRequestRepaintsWhatItAsksFor) {
  set_focus(edit);
  print_rows_past_a_view();
  struct Case {
    const char* name;
    PixelRect area;
    bool erase;
    bool own_pending;
  };
  const std::vector<Case> cases = {
      {"across rows, erased", {20, 10, 120, 40}, true, false},
      {"across rows, not erased", {20, 10, 120, 40}, false, false},
      {"right of the text", {100, 0, 184, 104}, false, false},
      {"the vertical bar", {kWidth - 14, 30, kWidth, 60}, false, false},
      {"the horizontal bar and the corner", {100, kHeight - 10, kWidth, kHeight}, true, false},
      {"beside the control's own", {0, 0, 80, 20}, false, true},
      {"within the control's own, erased", {120, 80, 184, 96}, true, true},
      {"within the control's own, not erased", {120, 80, 184, 96}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.own_pending) print("x");  // the last row waits for its repaint
    DrawContext* dc = get_dc(edit);
    fill_rect(*dc, c.area, Brush{BrushStyle::Solid, rgb(255, 0, 255), {}});
    release_dc(edit, dc);
    invalidate_window(edit, &c.area, c.erase);
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
  }
}

// Line breaks move what is drawn instead of repainting it: whatever a step did, the control then
// shows exactly what a repaint of the whole of it shows. Steps run in order, from one picture to
// the next: typing at the bottom, Enter there (the view scrolls by a line), breaks while scrolled
// away or sideways, several before one paint, lines joined again, and a selection replaced by a
// break.
// Under each look a parent may give: the default, the console's white on black, and a pattern
// (rows over it are never moved by a copy), each taken on while the control shows another.
TEST_F(EditTest, LineBreaksAndScrollsShowWhatAWholeRepaintShows) {
  set_focus(edit);
  headless::run_pending();
  struct Look {
    const char* name;
    ColorValue text, back;
    Brush brush;
  };
  // From one to the next only the text colour changes, then all, then only the brush, twice.
  const std::vector<Look> looks = {
      {"default", rgb(0, 0, 0), rgb(255, 255, 255), {BrushStyle::Solid, rgb(255, 255, 255), {}}},
      {"blue text", rgb(0, 0, 160), rgb(255, 255, 255), {BrushStyle::Solid, rgb(255, 255, 255), {}}},
      {"white on black", rgb(255, 255, 255), rgb(0, 0, 0), {BrushStyle::Solid, rgb(0, 0, 0), {}}},
      {"white on black over grey", rgb(255, 255, 255), rgb(0, 0, 0), {BrushStyle::Solid, rgb(96, 96, 96), {}}},
      {"pattern", rgb(255, 255, 255), rgb(0, 0, 0),
       {BrushStyle::Pattern8x8, 0, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}}},
  };
  const Look* look = &looks[0];
  window_test::answer() = [&](Window* w, unsigned m, MessageParam wp, MessageParam) -> std::optional<MessageParam> {
    if (w != parent || m != MSG_CTLCOLOREDIT) return std::nullopt;
    auto* dc = reinterpret_cast<DrawContext*>(wp);
    dc->text_color = look->text;
    dc->background_color = look->back;
    return reinterpret_cast<MessageParam>(&look->brush);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"lines short of a view", [&] { print("one\ntwo\nthree"); }},
      {"Enter below the last line", [&] { print("\n"); }},
      {"a view and more", [&] { for (int i = 0; i < 12; ++i) print("line " + std::to_string(i) + "\n"); }},
      {"typing at the bottom", [&] { print("abc"); }},
      {"Enter at the bottom", [&] { print("\n"); }},
      {"a line and its Enter", [&] { print("next one\n"); }},
      {"two breaks at once", [&] { send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>("a\r\nb\r\n")); }},
      {"several lines before a paint", [&] { print("x\ny\nz\nlast"); }},
      {"a break, typing above it, another", [&] {
         print("\n");
         select(5, 5);
         print("q");
         const int end = static_cast<int>(send(MSG_GETTEXTLENGTH));
         select(end, end);
         print("\n");
       }},
      {"a break then the wheel before a paint", [&] {
         print("\n");
         headless::wheel(edit, 50, 50, 1);
       }},
      {"wheel up", [&] { headless::wheel(edit, 50, 50, 1); }},
      {"Enter while scrolled away", [&] { print("back\n"); }},
      {"a line wider than the view", [&] { print(std::string(60, 'w')); }},
      // The bar's arrow scrolls by less than a letter: the rows show the same letters further left.
      {"two such lines scrolled sideways by the bar's arrow", [&] {
         print("\n" + std::string(60, 'w'));
         for (int i = 0; i < 4; ++i) {
           headless::click(edit, kWidth - 16 - 4, kHeight - 8);
           headless::run_pending();
         }
       }},
      {"Enter after it", [&] { print("\n"); }},
      {"Backspace joins two lines", [&] { print("\b\b"); }},
      {"a selection over lines becomes a break", [&] {
         const int end = static_cast<int>(send(MSG_GETTEXTLENGTH));
         select(end - 20, end);
         print("\n");
       }},
      {"a selection ending in view", [&] {
         const int end = static_cast<int>(send(MSG_GETTEXTLENGTH));
         select(end - 3, end);
       }},
      {"Enter over it", [&] { print("\n"); }},
      {"many lines at once", [&] {
         std::string text;
         for (int i = 0; i < 30; ++i) text += "more\r\n";
         send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(text.c_str()));
       }},
      // The widest line in view ends in a glyph whose ink reaches past its advance.
      {"a line ending in K", [&] { print("moreK\n"); }},
      {"moved up by the next line", [&] { print("x\n"); }},
  };
  for (const Look& each : looks) {
    SCOPED_TRACE(each.name);
    // The control asks for its whole repaint itself, for the text it has, with its view at the
    // start as before: every row must take the new look, though it shows what it showed.
    const std::string text = edit_text(edit);
    send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(text.c_str()));
    headless::run_pending();
    look = &each;
    send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(text.c_str()));
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
    send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(""));
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.act();
      EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
    }
  }
}

// The caret and the selection repaint only the lines they touch, and the focus only the caret's
// and the selection's lines; the picture is still what a whole repaint shows.
TEST_F(EditTest, CaretSelectionAndFocusChangesShowWhatAWholeRepaintShows) {
  set_focus(edit);
  print_rows_past_a_view();
  auto key = [&](int k) { send(MSG_KEYDOWN, k, 0); };
  auto shifted = [&](int k) {
    send(MSG_KEYDOWN, KEY_SHIFT, 0);
    key(k);
    send(MSG_KEYUP, KEY_SHIFT, 0);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"page up scrolls the view", [&] { key(KEY_PAGE_UP); }},
      {"page down", [&] { key(KEY_PAGE_DOWN); }},
      {"up a line", [&] { key(KEY_UP); }},
      {"home", [&] { key(KEY_HOME); }},
      {"the caret put where it is", [&] { select(selection().first, selection().first); }},
      {"a selection grown down two lines", [&] { shifted(KEY_DOWN); shifted(KEY_DOWN); }},
      {"the selection shrunk up a line", [&] { shifted(KEY_UP); }},
      {"a selection set across the view", [&] { select(3, 60); }},
      {"the focus goes", [&] { set_focus(parent); }},
      {"the focus comes back", [&] { set_focus(edit); }},
      {"typing in the middle", [&] { select(8, 8); print("m"); }},
      {"a break in the middle", [&] { print("\n"); }},
      {"a break undone in the middle", [&] { print("\b"); }},
      {"a click on another line", [&] { headless::press(edit, 30, 5); headless::release(edit, 30, 5); }},
      {"the text set at once", [&] { send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>("new\r\ntext")); }},
      {"the same text set again over its line scrolled sideways", [&] {
         send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(std::string(60, 'w').c_str()));
         select(60, 60);
         headless::run_pending();
         send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(std::string(60, 'w').c_str()));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
  }
  // The console puts the caret at the end before every print: where it already is, that repaints
  // nothing; nor does the focus given to a control that has it.
  const int end = static_cast<int>(send(MSG_GETTEXTLENGTH));
  select(end, end);
  headless::run_pending();
  const std::int64_t before = headless::presented_pixels_total();
  select(end, end);
  send(MSG_SETFOCUS, 0, 0);
  headless::run_pending();
  EXPECT_EQ(headless::presented_pixels_total(), before);
}

// The sideways scroll range follows the widest line however the text got there: after each set
// of edits the control shows what a fresh control given the resulting text at once shows (its
// scroll bar's thumb is sized by the widest line).
TEST_F(EditTest, TheSidewaysRangeFollowsTheWidestLine) {
  const std::string wide(60, 'w');
  struct Case {
    const char* name;
    std::function<void()> edits;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"the widest line deleted", [&] {
         print(wide + "\nshort");
         select(0, static_cast<int>(send(EDIT_LINEINDEX, 1)));
         send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(""));
       }, "short"},
      {"the widest line shortened", [&] { print("short\n" + wide + std::string(30, '\b')); },
       "short\r\n" + std::string(30, 'w')},
      {"one of two widest lines deleted", [&] {
         print(wide + "\n" + wide + "\nx");
         select(0, static_cast<int>(send(EDIT_LINEINDEX, 1)));
         send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(""));
       }, wide + "\r\nx"},
      {"a selection across lines replaced", [&] {
         print("abc\n" + wide + "\ndef");
         select(2, 2 + 3 + 60 + 2 + 1);
         print("Z");
       }, "abZef"},
      {"the text set at once", [&] {
         print(wide + "\n" + wide);
         send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>("a\r\nbb"));
       }, "a\r\nbb"},
      {"the limit reached", [&] {
         send(EDIT_LIMITTEXT, 40);
         send(EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>((wide + wide).c_str()));
         print("x\n");
       }, std::string(40, 'w')},
  };
  Window* fresh_parent = top("fresh", STYLE_OVERLAPPEDWINDOW, 300, 200);
  show_window(fresh_parent, ShowCommand::Show);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send(MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(""));
    send(EDIT_LIMITTEXT, 0);
    c.edits();
    EXPECT_EQ(edit_text(edit), c.text);
    select(0, 0);
    Window* fresh = create_window("edit", "", window_style(edit), 0, 0, kWidth, kHeight, fresh_parent, kId, nullptr);
    send_message(fresh, EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(c.text.c_str()));
    send_message(fresh, EDIT_SETSEL, 0, 0);
    EXPECT_EQ(pixels_a_whole_repaint_changes(), 0);
    EXPECT_EQ(picture::difference(headless::pixels(edit), headless::pixels(fresh)).pixels, 0);
    destroy_window(fresh);
  }
}

}  // namespace
