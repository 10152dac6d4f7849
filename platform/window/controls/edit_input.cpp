// The edit control's input: typed characters, keys that move the caret or delete, replacing the
// selection within the text limit, and the mouse on the text and on its scroll bars.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/text/font.h"
#include "platform/text/text_encoding.h"
#include "platform/window/controls/edit_control_internal.h"

namespace platform {
namespace edit_detail {

// Turns typed characters, keys and mouse events into changes of the window's EditState. Edits go
// through replace_selection and caret moves through move_caret, while scrolling that leaves the
// caret alone ends in show_changes. Inserted text is first held against the limit, and the parent
// hears of an overflow last. A press stores what is being dragged, selection or scroll bar, and
// the mouse moves that follow read it until edit_proc clears it on release.
int selection_length(const EditState& s) { return std::abs(s.caret - s.anchor); }

namespace {

// Last thing a handler does: the parent usually edits us in answer (the console trims its text).
void report_full(Window* window) {
  Window* parent = parent_window(window);
  if (parent == nullptr) return;
  send_message(parent, MSG_COMMAND, make_param(static_cast<unsigned>(control_id(window)), EDIT_NOTIFY_MAXTEXT),
               reinterpret_cast<MessageParam>(window));
}

// Without extend the anchor follows the caret, which drops the selection. goal_x is left to the
// callers: sideways moves set it to -1 first, vertical ones keep it.
void move_caret(Window* window, EditState& s, int index, bool extend) {
  s.caret = s.doc.clamp(index);
  if (!extend) s.anchor = s.caret;
  after_caret_move(window, s);
}

void move_vertically(Window* window, EditState& s, int lines) {
  const TextPosition p = s.doc.position_of(s.caret);
  if (s.goal_x < 0) s.goal_x = x_of(s, s.caret);
  const int goal = s.goal_x;
  const int line = std::clamp(p.line + lines, 0, s.doc.line_count() - 1);
  move_caret(window, s, s.doc.index_of({line, column_at(s, line, goal)}), s.shift);
  s.goal_x = goal;
}

}  // namespace

void on_char(Window* window, EditState& s, MessageParam code) {
  std::string_view text;
  // text may point into this buffer, so it has to live until replace_selection has run.
  char bytes[4] = {};
  if (code == 13 || code == 10) {
    text = "\n";
  } else if (code == 8) {
    // Backspace with nothing selected selects the character before the caret and then deletes that
    // selection. If there is none, the selection stays empty and nothing is replaced.
    if (selection_length(s) == 0) s.anchor = s.doc.previous_index(s.caret);
    if (selection_length(s) > 0) replace_selection(window, s, "");
    return;
  } else if (const int n = code >= 32 && code <= 0x10FFFF ? write_character(static_cast<char32_t>(code), bytes) : 0;
             n > 0 && (code < 0x80 || code > 0x9F || text_encoding() == TextEncoding::Latin1)) {
    // Latin-1 types every code from 32 to 255; UTF-8 every character but the C1 controls.
    text = std::string_view(bytes, static_cast<std::size_t>(n));
  } else {
    return;  // other control codes, and characters the encoding cannot hold, type nothing
  }
  // The selection is about to go, so its length is free again: with a limit of 10, a length of 10
  // and 3 selected, a character measuring 1 gives 8 and fits.
  if (s.doc.length() - selection_length(s) + TextDocument::measure(text) > s.limit) {
    report_full(window);  // and the character is dropped
    return;
  }
  replace_selection(window, s, text);
}

void on_replace_selection(Window* window, EditState& s, const char* text) {
  std::string_view wanted = text != nullptr ? std::string_view(text) : std::string_view();
  // The limit can be set below the present length, so the difference may be negative: limit 100,
  // length 120 and 5 selected give -15, taken as 0.
  const int room = std::max(0, s.limit - (s.doc.length() - selection_length(s)));
  const std::string_view fitting = TextDocument::cut_to(wanted, room);
  replace_selection(window, s, fitting);
  if (fitting.size() < wanted.size()) report_full(window);
}

void on_key(Window* window, EditState& s, MessageParam key) {
  const int from = std::min(s.anchor, s.caret);
  const int to = std::max(s.anchor, s.caret);
  const TextPosition p = s.doc.position_of(s.caret);
  const Geometry g = geometry_of(window);
  switch (key) {
    case KEY_SHIFT:
      s.shift = true;
      return;
    case KEY_LEFT:
      s.goal_x = -1;
      // With 3 to 7 selected and no Shift, Left goes to 3 and Right to 7, wherever the caret was.
      // With Shift the caret steps on from its own place.
      move_caret(window, s, !s.shift && from != to ? from : s.doc.previous_index(s.caret), s.shift);
      return;
    case KEY_RIGHT:
      s.goal_x = -1;
      move_caret(window, s, !s.shift && from != to ? to : s.doc.next_index(s.caret), s.shift);
      return;
    case KEY_UP:
      move_vertically(window, s, -1);
      return;
    case KEY_DOWN:
      move_vertically(window, s, 1);
      return;
    case KEY_PAGE_UP:
      s.top = std::max(0, s.top - g.visible_lines);
      move_vertically(window, s, -g.visible_lines);
      return;
    case KEY_PAGE_DOWN:
      s.top = std::min(max_top(s, g), s.top + g.visible_lines);
      move_vertically(window, s, g.visible_lines);
      return;
    case KEY_HOME:
      s.goal_x = -1;
      move_caret(window, s, s.doc.index_of({p.line, 0}), s.shift);
      return;
    case KEY_END:
      s.goal_x = -1;
      move_caret(window, s, s.doc.index_of({p.line, s.doc.line_length(p.line)}), s.shift);
      return;
    case KEY_DELETE:
      if (from == to) s.anchor = s.doc.next_index(s.caret);
      if (selection_length(s) > 0) replace_selection(window, s, "");
      return;
    default:
      return;
  }
}

void on_button_down(Window* window, PixelPoint at) {
  EditState* s = edits().find(window);
  if (s == nullptr) return;
  const Geometry g = geometry_of(window);
  const bool in_v = contains(g.vbar, at);
  if (in_v || contains(g.hbar, at)) {
    const ScrollLayout layout = in_v ? vertical_layout(*s, g) : horizontal_layout(*s, g);
    const int along = in_v ? at.y - g.vbar.top : at.x - g.hbar.left;
    const ScrollPart part = hit_scroll_bar(layout, along);
    if (part == ScrollPart::None) return;
    s->bar_vertical = in_v;
    s->bar_part = part;
    s->bar_over = true;
    // How far into the thumb the press fell: pressed at 50 with the thumb starting at 42 gives 8,
    // so a pointer at 60 later asks for a thumb start of 52.
    s->bar_grab = along - layout.thumb_start;
    scroll_by_part(*s, g, in_v, part);
    show_changes(window, *s);
    return;
  }
  if (!contains(g.text, at)) return;  // the corner square
  if (focus_window() != window) {
    set_focus(window);
    // Handling the focus change may have removed this window's state, so the old pointer is not
    // used again.
    s = edits().find(window);  // focus messages ran
    if (s == nullptr) return;
  }
  s->selecting = true;
  s->goal_x = -1;
  move_caret(window, *s, index_at(*s, g, at), s->shift);
}

void on_mouse_move(Window* window, EditState& s, PixelPoint at) {
  const Geometry g = geometry_of(window);
  if (s.selecting) {
    const int index = index_at(s, g, at);
    // The anchor stays where the press put it, so the drag extends the selection whether or not
    // Shift is held.
    if (index != s.caret) move_caret(window, s, index, true);
    return;
  }
  if (s.bar_part == ScrollPart::None) return;
  const PixelRect& bar = s.bar_vertical ? g.vbar : g.hbar;
  const ScrollLayout layout = s.bar_vertical ? vertical_layout(s, g) : horizontal_layout(s, g);
  const int along = s.bar_vertical ? at.y - bar.top : at.x - bar.left;
  if (s.bar_part == ScrollPart::Thumb) {
    const int max = s.bar_vertical ? max_top(s, g) : max_scroll_x(s, g);
    const int pos = scroll_pos_for_thumb(layout, 0, max, along - s.bar_grab);
    int& target = s.bar_vertical ? s.top : s.scroll_x;
    if (pos != target) {
      target = pos;
      show_changes(window, s);
    }
    return;
  }
  // Sliding off the held part only lifts its pressed look, and sliding back restores it; neither
  // scrolls.
  const bool over = contains(bar, at) && hit_scroll_bar(layout, along) == s.bar_part;
  if (over != s.bar_over) {
    s.bar_over = over;
    show_changes(window, s);
  }
}

void on_wheel(Window* window, EditState& s, MessageParam wparam) {
  // Small turns add up across messages: 100 units scroll 2 lines and leave 20, and 100 more make
  // 120, which is 3 lines. The cast keeps the sign of the turn.
  s.wheel_rest += static_cast<short>(high_word(wparam));
  const int lines = s.wheel_rest / kWheelStep;
  s.wheel_rest -= lines * kWheelStep;
  if (lines == 0) return;
  const Geometry g = geometry_of(window);
  // Away from the user shows earlier lines.
  s.top = std::clamp(s.top - lines, 0, max_top(s, g));
  // The caret may be left out of view here; after_caret_move would scroll straight back to it.
  show_changes(window, s);
}

}  // namespace edit_detail
}  // namespace platform
