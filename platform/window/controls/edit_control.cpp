// The multi-line edit control: a view of a TextDocument with a caret and a selection, character
// and key input, the line queries and replace-selection messages, a text limit reported to the
// parent, scrolling that follows the caret, its own scroll bars and the mouse wheel. Lines are
// never wrapped.
#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/raster/clamp_int.h"
#include "platform/raster/raster.h"
#include "platform/text/font.h"
#include "platform/window/controls/control_state.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/look.h"
#include "platform/window/controls/scroll_layout.h"
#include "platform/window/controls/text_document.h"

namespace platform {

namespace {

constexpr int kBarThickness = 16;
constexpr int kMargin = 1;          // between the left edge and the first character
constexpr int kWheelStep = 40;      // wheel units per line: three lines a notch
constexpr ColorValue kHighlight = rgb(0, 0, 128);
constexpr ColorValue kHighlightText = rgb(255, 255, 255);

struct EditState {
  TextDocument doc;
  std::vector<int> widths = std::vector<int>(1, 0);  // pixel width of each line
  // How many lines have each width: the widest line sets the sideways scroll range, which every
  // typed character asks for, and a scan of the widths would cost more the longer the text.
  std::map<int, int> width_counts = {{0, 1}};
  int anchor = 0;  // the selection runs from anchor to caret, either way round
  int caret = 0;
  int limit = EDIT_DEFAULT_TEXT_LIMIT;
  int top = 0;        // first visible line
  int scroll_x = 0;   // pixels scrolled off the left
  int goal_x = -1;    // where Up and Down aim, kept across short lines
  bool focused = false;
  bool shift = false;
  bool selecting = false;  // the left button is dragging a selection
  // A press on one of our scroll bars.
  bool bar_vertical = false;
  ScrollPart bar_part = ScrollPart::None;
  bool bar_over = false;
  int bar_grab = 0;
  int wheel_rest = 0;
  // What the last paint left drawn, so a line break need not repaint it: the view's top then, and
  // how many whole rows at the top of the view are that picture moved up by top - shown_top.
  int shown_top = 0;
  int clean_rows = 0;
  // The sideways scroll then: an edit that scrolls sideways and back before the next paint (the
  // console's long lines and the Enter after them) repaints only its rows.
  int shown_scroll_x = 0;
  // A scroll bar's thumb moved without a repaint of the bar: the next paint draws it, outside the
  // rows it repaints (a line growing past the view's width moves the sideways thumb at every
  // character typed).
  bool vbar_stale = false;
  bool hbar_stale = false;
};

ControlStates<EditState>& edits() {
  static ControlStates<EditState> states;
  return states;
}

struct Geometry {
  PixelRect text;
  PixelRect vbar;  // empty without STYLE_VSCROLL
  PixelRect hbar;  // empty without STYLE_HSCROLL
  PixelRect corner;
  int line_height = 1;
  int visible_lines = 1;  // whole lines that fit (at least one, so paging always moves)
};

Geometry geometry_of(const Window* window) {
  const PixelRect client = client_rect(window);
  const unsigned style = window_style(window);
  const int bar_w = (style & STYLE_VSCROLL) != 0 ? std::min(kBarThickness, client.width()) : 0;
  const int bar_h = (style & STYLE_HSCROLL) != 0 ? std::min(kBarThickness, client.height()) : 0;
  const int right = client.right - bar_w;
  const int bottom = client.bottom - bar_h;
  Geometry g;
  g.text = {0, 0, right, bottom};
  g.vbar = bar_w > 0 ? PixelRect{right, 0, client.right, bottom} : PixelRect{};
  g.hbar = bar_h > 0 ? PixelRect{0, bottom, right, client.bottom} : PixelRect{};
  g.corner = bar_w > 0 && bar_h > 0 ? PixelRect{right, bottom, client.right, client.bottom} : PixelRect{};
  g.line_height = std::max(1, system_font().metrics().height);
  g.visible_lines = std::max(1, g.text.height() / g.line_height);
  return g;
}

int advance(char c) { return system_font().advance(static_cast<unsigned char>(c)); }

int width_of(std::string_view text) {
  int width = 0;
  for (char c : text) width += advance(c);
  return width;
}

// Pixels from the start of its line to the character at index.
int x_of(const EditState& s, int index) {
  const TextPosition p = s.doc.position_of(index);
  return width_of(std::string_view(s.doc.line(p.line)).substr(0, static_cast<std::size_t>(p.column)));
}

// The column whose left edge is nearest to x.
int column_at(const EditState& s, int line, int x) {
  const std::string& text = s.doc.line(line);
  int left = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int a = advance(text[i]);
    if (x < left + (a + 1) / 2) return static_cast<int>(i);
    left += a;
  }
  return static_cast<int>(text.size());
}

int max_top(const EditState& s, const Geometry& g) { return std::max(0, s.doc.line_count() - g.visible_lines); }

int max_scroll_x(const EditState& s, const Geometry& g) {
  const int widest = s.width_counts.empty() ? 0 : s.width_counts.rbegin()->first;
  return std::max(0, kMargin + widest + 1 - g.text.width());
}

void count_width(EditState& s, int width) { ++s.width_counts[width]; }

void uncount_width(EditState& s, int width) {
  const auto it = s.width_counts.find(width);
  if (it != s.width_counts.end() && --it->second == 0) s.width_counts.erase(it);
}

// Repaints the rows that show lines first..last (either way round) and no others. The rows above
// them stay as drawn, so a line break before the next paint may still move those up by a copy.
void repaint_lines(Window* window, EditState& s, const Geometry& g, int first, int last) {
  if (first > last) std::swap(first, last);
  const int from_row = std::max(0, first - s.top);
  // The partly visible row below the whole ones is drawn too.
  const int to_row = std::min(last - s.top + 1, g.visible_lines + 1);
  if (from_row >= to_row) return;
  const PixelRect rows = intersect_rects(
      {g.text.left, g.text.top + from_row * g.line_height, g.text.right, g.text.top + to_row * g.line_height}, g.text);
  if (rows.empty()) return;
  invalidate_window(window, &rows, false);
  s.clean_rows = std::max(0, std::min(s.clean_rows, from_row));
}

// Sideways scrolling is left alone: scroll_to_caret may have scrolled past the widest line by
// its jump, and clamping that back would scroll again at every character typed.
void clamp_top(EditState& s, const Geometry& g) { s.top = std::clamp(s.top, 0, max_top(s, g)); }

// Brings the caret into view, both ways. Sideways it jumps by a third of the width, so typing at
// the right edge does not scroll at every character.
void scroll_to_caret(EditState& s, const Geometry& g) {
  const int line = s.doc.line_of(s.caret);
  if (line < s.top) s.top = line;
  if (line >= s.top + g.visible_lines) s.top = line - g.visible_lines + 1;
  s.top = std::clamp(s.top, 0, max_top(s, g));

  const int width = g.text.width();
  if (width <= 0) return;
  const int x = kMargin + x_of(s, s.caret);  // caret column in unscrolled pixels
  const int jump = std::max(1, width / 3);
  if (x < s.scroll_x) {
    s.scroll_x = std::max(0, x - jump);
  } else if (x + 1 > s.scroll_x + width) {
    s.scroll_x = x + 1 - width + jump;
  }
  if (x < width) s.scroll_x = 0;  // the caret fits beside the line's start: show the start
  s.scroll_x = std::max(0, s.scroll_x);
}

void redraw(Window* window) {
  if (EditState* s = edits().find(window)) s->clean_rows = 0;
  invalidate_window(window, nullptr, false);
}

// The caret and the selection are drawn only on the lines they touch: when the view does not
// scroll, a move repaints the lines between where they were and where they are, and a move that
// changes nothing repaints nothing (the console puts the caret at the end before every print).
void after_caret_move(Window* window, EditState& s, int old_anchor, int old_caret) {
  const Geometry g = geometry_of(window);
  const int top = s.top, scroll_x = s.scroll_x;
  scroll_to_caret(s, g);
  if (s.top != top || s.scroll_x != scroll_x) {
    redraw(window);
    return;
  }
  if (s.anchor == old_anchor && s.caret == old_caret) return;
  const int lines[] = {s.doc.line_of(old_anchor), s.doc.line_of(old_caret), s.doc.line_of(s.anchor),
                       s.doc.line_of(s.caret)};
  repaint_lines(window, s, g, *std::min_element(std::begin(lines), std::end(lines)),
                *std::max_element(std::begin(lines), std::end(lines)));
}

ScrollLayout vertical_layout(const EditState& s, const Geometry& g);
ScrollLayout horizontal_layout(const EditState& s, const Geometry& g);

bool same_layout(const ScrollLayout& a, const ScrollLayout& b) {
  return a.length == b.length && a.arrow == b.arrow && a.thumb_start == b.thumb_start &&
         a.thumb_length == b.thumb_length;
}

// A change leaves the lines above its first line as they were. When it at most scrolls down (a
// character typed, or a line break typed at the end, as the console does at every Enter), the
// unchanged lines still in view are moved up by a copy of what is
// already drawn when the control paints, and only the rows of the changed lines are repainted:
// the line typed in alone, or, where lines came or went, every row from the change down to the
// text's last line (the rows below it stay blank). Several breaks before a paint make one copy.
// A sideways scroll still standing at the paint repaints the whole. False when the change does
// not fit, for a repaint of the whole.
bool repaint_below(Window* window, EditState& s, const TextDocument::Change& change, int old_lines, int old_top,
                   const Geometry& before, const Geometry& g, const ScrollLayout& old_vbar,
                   const ScrollLayout& old_hbar) {
  const int scrolled = s.top - old_top;
  const int first_row = change.first_line - s.top;
  const bool same_area = g.text.left == before.text.left && g.text.right == before.text.right &&
                         g.text.top == before.text.top && g.text.bottom == before.text.bottom;
  if (!same_area || s.bar_part != ScrollPart::None || scrolled < 0 || first_row < 0) {
    return false;
  }
  s.clean_rows = std::max(0, std::min(s.clean_rows - scrolled, std::min(first_row, g.visible_lines)));
  if (!same_layout(old_vbar, vertical_layout(s, g))) s.vbar_stale = true;
  if (!same_layout(old_hbar, horizontal_layout(s, g))) s.hbar_stale = true;
  const int end_line = change.inserted_lines == change.removed_lines ? change.first_line + change.inserted_lines
                                                                     : std::max(old_lines, s.doc.line_count());
  const int end_row = end_line - s.top;
  const int bottom = s.top != s.shown_top ? g.text.bottom : std::min(g.text.bottom, g.text.top + end_row * g.line_height);
  const PixelRect rows{g.text.left, g.text.top + s.clean_rows * g.line_height, g.text.right, bottom};
  if (!rows.empty()) {
    invalidate_window(window, &rows, false);
  } else {
    // No row changed in view (lines went below it): a paint must still come for a moved thumb.
    if (s.vbar_stale) invalidate_window(window, &g.vbar, false);
    if (s.hbar_stale) invalidate_window(window, &g.hbar, false);
  }
  return true;
}

// Replaces the selection with text (no limit check) and leaves the caret after it.
void replace_selection(Window* window, EditState& s, std::string_view text) {
  const Geometry before = geometry_of(window);
  const int top = s.top;
  const ScrollLayout vbar = vertical_layout(s, before), hbar = horizontal_layout(s, before);
  const int old_lines = s.doc.line_count();
  const TextDocument::Change change = s.doc.replace(s.anchor, s.caret, text);
  auto first = s.widths.begin() + change.first_line;
  for (auto it = first; it != first + change.removed_lines; ++it) uncount_width(s, *it);
  first = s.widths.erase(first, first + change.removed_lines);
  std::vector<int> fresh;
  fresh.reserve(static_cast<std::size_t>(change.inserted_lines));
  for (int i = 0; i < change.inserted_lines; ++i) {
    fresh.push_back(width_of(s.doc.line(change.first_line + i)));
    count_width(s, fresh.back());
  }
  s.widths.insert(first, fresh.begin(), fresh.end());
  s.anchor = s.caret = change.end;
  s.goal_x = -1;
  const Geometry g = geometry_of(window);
  clamp_top(s, g);
  scroll_to_caret(s, g);
  if (repaint_below(window, s, change, old_lines, top, before, g, vbar, hbar)) return;
  redraw(window);
}

int selection_length(const EditState& s) { return std::abs(s.caret - s.anchor); }

// Last thing a handler does: the parent usually edits us in answer (the console trims its text).
void report_full(Window* window) {
  Window* parent = parent_window(window);
  if (parent == nullptr) return;
  send_message(parent, MSG_COMMAND, make_param(static_cast<unsigned>(control_id(window)), EDIT_NOTIFY_MAXTEXT),
               reinterpret_cast<MessageParam>(window));
}

void on_char(Window* window, EditState& s, MessageParam code) {
  std::string_view text;
  char single = 0;
  if (code == 13 || code == 10) {
    text = "\n";
  } else if (code == 8) {
    if (selection_length(s) == 0) s.anchor = s.doc.previous_index(s.caret);
    if (selection_length(s) > 0) replace_selection(window, s, "");
    return;
  } else if (code >= 32 && code <= 255) {
    single = static_cast<char>(static_cast<unsigned char>(code));
    text = std::string_view(&single, 1);
  } else {
    return;  // other control codes type nothing
  }
  if (s.doc.length() - selection_length(s) + TextDocument::measure(text) > s.limit) {
    report_full(window);  // and the character is dropped
    return;
  }
  replace_selection(window, s, text);
}

void on_replace_selection(Window* window, EditState& s, const char* text) {
  std::string_view wanted = text != nullptr ? std::string_view(text) : std::string_view();
  const int room = std::max(0, s.limit - (s.doc.length() - selection_length(s)));
  const std::string_view fitting = TextDocument::cut_to(wanted, room);
  replace_selection(window, s, fitting);
  if (fitting.size() < wanted.size()) report_full(window);
}

void move_caret(Window* window, EditState& s, int index, bool extend) {
  const int old_anchor = s.anchor, old_caret = s.caret;
  s.caret = s.doc.clamp(index);
  if (!extend) s.anchor = s.caret;
  after_caret_move(window, s, old_anchor, old_caret);
}

void move_vertically(Window* window, EditState& s, int lines) {
  const TextPosition p = s.doc.position_of(s.caret);
  if (s.goal_x < 0) s.goal_x = x_of(s, s.caret);
  const int goal = s.goal_x;
  const int line = std::clamp(p.line + lines, 0, s.doc.line_count() - 1);
  move_caret(window, s, s.doc.index_of({line, column_at(s, line, goal)}), s.shift);
  s.goal_x = goal;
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

// The character index under a point of the client area; points outside the text area give the
// nearest line and column, so a drag past an edge selects (and scrolls) that way.
int index_at(const EditState& s, const Geometry& g, PixelPoint at) {
  const int dy = at.y - g.text.top;
  const int row = dy >= 0 ? dy / g.line_height : -((-dy + g.line_height - 1) / g.line_height);
  const int line = std::clamp(s.top + row, 0, s.doc.line_count() - 1);
  return s.doc.index_of({line, column_at(s, line, at.x - g.text.left - kMargin + s.scroll_x)});
}

ScrollLayout vertical_layout(const EditState& s, const Geometry& g) {
  return layout_scroll_bar(g.vbar.height(), g.vbar.width(), 0, max_top(s, g), s.top, g.visible_lines);
}

ScrollLayout horizontal_layout(const EditState& s, const Geometry& g) {
  return layout_scroll_bar(g.hbar.width(), g.hbar.height(), 0, max_scroll_x(s, g), s.scroll_x, g.text.width());
}

// Scrolls one of our bars as a press on part asks.
void scroll_by_part(EditState& s, const Geometry& g, bool vertical, ScrollPart part) {
  const int line_step = vertical ? 1 : std::max(1, system_font().metrics().average_char_width);
  const int page_step = vertical ? g.visible_lines : std::max(1, g.text.width());
  int delta = 0;
  switch (part) {
    case ScrollPart::LineBack: delta = -line_step; break;
    case ScrollPart::LineForward: delta = line_step; break;
    case ScrollPart::PageBack: delta = -page_step; break;
    case ScrollPart::PageForward: delta = page_step; break;
    default: return;
  }
  if (vertical) {
    s.top = std::clamp(s.top + delta, 0, max_top(s, g));
  } else {
    s.scroll_x = std::clamp(s.scroll_x + delta, 0, max_scroll_x(s, g));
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
    s->bar_grab = along - layout.thumb_start;
    scroll_by_part(*s, g, in_v, part);
    redraw(window);
    return;
  }
  if (!contains(g.text, at)) return;  // the corner square
  if (focus_window() != window) {
    set_focus(window);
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
      redraw(window);
    }
    return;
  }
  const bool over = contains(bar, at) && hit_scroll_bar(layout, along) == s.bar_part;
  if (over != s.bar_over) {
    s.bar_over = over;
    redraw(window);
  }
}

void on_wheel(Window* window, EditState& s, MessageParam wparam) {
  s.wheel_rest += static_cast<short>(high_word(wparam));
  const int lines = s.wheel_rest / kWheelStep;
  s.wheel_rest -= lines * kWheelStep;
  if (lines == 0) return;
  const Geometry g = geometry_of(window);
  // Away from the user shows earlier lines.
  s.top = std::clamp(s.top - lines, 0, max_top(s, g));
  redraw(window);
}

// Draws columns [from, to) of a line whose first character starts at x0, in the context's
// colours, or highlighted.
void draw_run(DrawContext& dc, const std::string& text, int from, int to, int x, int y, bool highlighted) {
  if (from >= to) return;
  const ColorValue text_color = dc.text_color;
  const ColorValue back = dc.background_color;
  const BackgroundMode mode = dc.background_mode;
  if (highlighted) {
    dc.text_color = kHighlightText;
    dc.background_color = kHighlight;
    dc.background_mode = BackgroundMode::Opaque;
  }
  text_out(dc, x, y, text.data() + from, to - from);
  dc.text_color = text_color;
  dc.background_color = back;
  dc.background_mode = mode;
}

void draw_line(DrawContext& dc, const EditState& s, const Geometry& g, int line, int y, int sel_from,
               int sel_to, bool show_selection) {
  const std::string& text = s.doc.line(line);
  const int n = static_cast<int>(text.size());
  // Skip what lies left of the view and stop at its right edge: long lines cost only what shows.
  int x = g.text.left + kMargin - s.scroll_x;
  int first = 0;
  while (first < n && x + advance(text[first]) <= g.text.left) x += advance(text[first++]);
  int last = first;
  for (int right = x; last < n && right < g.text.right; ++last) right += advance(text[last]);

  const int start = s.doc.line_start(line);
  const int a = show_selection ? std::clamp(sel_from - start, first, last) : last;
  const int b = show_selection ? std::clamp(sel_to - start, first, last) : last;
  const int xa = x + width_of(std::string_view(text).substr(first, a - first));
  const int xb = xa + width_of(std::string_view(text).substr(a, b - a));
  draw_run(dc, text, first, a, x, y, false);
  draw_run(dc, text, a, b, xa, y, true);
  draw_run(dc, text, b, last, xb, y, false);
}

// The widest that lines first .. last - 1 are drawn, in pixels from the start of a line: their
// width and whatever a glyph's ink reaches past its advance.
int widest_drawn(const EditState& s, int first, int last) {
  const Font& font = system_font();
  int widest = 0;
  for (int line = std::max(0, first); line < std::min(last, s.doc.line_count()); ++line) {
    int pen = 0, reach = 0;
    for (char c : s.doc.line(line)) {
      const Glyph& glyph = font.glyph(static_cast<unsigned char>(c));
      reach = std::max(reach, pen + glyph.left + glyph.width);
      pen += advance(c);
    }
    widest = std::max(widest, std::max(pen, reach));
  }
  return widest;
}

void paint(Window* window) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  dc->text_color = rgb(0, 0, 0);
  dc->background_color = rgb(255, 255, 255);
  dc->background_mode = BackgroundMode::Opaque;
  const Brush white{BrushStyle::Solid, rgb(255, 255, 255), {}};
  Brush background = white;
  if (Window* parent = parent_window(window)) {
    const MessageParam answer = send_message(parent, MSG_CTLCOLOREDIT, reinterpret_cast<MessageParam>(dc),
                                             reinterpret_cast<MessageParam>(window));
    if (answer != 0) background = *reinterpret_cast<const Brush*>(answer);
  }
  EditState* found = edits().find(window);
  if (found == nullptr || !is_window(window)) {
    end_paint(window, dc);
    return;
  }
  EditState& s = *found;
  const Geometry g = geometry_of(window);
  // Line breaks since the last paint left the rows above what they changed to be moved up; when
  // something else asked for more than the rows below them, everything is repainted instead.
  DrawContext* all = nullptr;
  const int moved = s.top - s.shown_top;
  const bool sideways = s.scroll_x != s.shown_scroll_x;
  if (moved != 0 || sideways || s.vbar_stale || s.hbar_stale) {
    all = get_dc(window);
    const int kept = s.clean_rows * g.line_height;
    if (sideways) {
      dc->clip = all->clip;
    } else if (moved > 0 && kept > 0 && dc->clip.top >= dc->origin_y + g.text.top + kept) {
      // Only the columns that hold text change: right of what the line moved into a row and
      // the line it replaces there draw (both above every change since that paint), both
      // pictures are background. The console's lines are short and its view wide, so the rows
      // are copied in bands of equal width, top down: a band's rows are above every later
      // band's source rows.
      const PixelRect whole_clip = all->clip;
      auto reach = [&](int row) {
        const int from = s.shown_top + row;  // the line drawn there at that paint
        const int to = s.top + row;          // the line moved there
        return std::min(g.text.right, g.text.left + kMargin - s.scroll_x +
                                          std::max(widest_drawn(s, from, from + 1), widest_drawn(s, to, to + 1)));
      };
      for (int band = 0; band < s.clean_rows;) {
        const int right = reach(band);
        int end = band + 1;
        while (end < s.clean_rows && reach(end) == right) ++end;
        all->clip = intersect_rects(whole_clip, {all->origin_x + g.text.left, all->origin_y + g.text.top,
                                                 all->origin_x + right, all->origin_y + g.text.bottom});
        const int y = g.text.top + band * g.line_height;
        bit_blt(*all, g.text.left, y, g.text.width(), (end - band) * g.line_height, *all, g.text.left,
                y + moved * g.line_height);
        band = end;
      }
      all->clip = whole_clip;
    } else if (moved != 0) {
      dc->clip = all->clip;
    }
  }
  s.shown_top = s.top;
  s.shown_scroll_x = s.scroll_x;
  s.clean_rows = g.visible_lines;
  fill_rect(*dc, g.text, background);

  const PixelRect saved_clip = dc->clip;
  dc->clip = intersect_rects(saved_clip, {dc->origin_x + g.text.left, dc->origin_y + g.text.top,
                                          dc->origin_x + g.text.right, dc->origin_y + g.text.bottom});
  dc->font = &system_font();
  dc->text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
  const bool show_selection = s.focused || (window_style(window) & EDIT_NOHIDESEL) != 0;
  const int sel_from = std::min(s.anchor, s.caret);
  const int sel_to = std::max(s.anchor, s.caret);
  // Only the lines in view, plus the partly visible one below them.
  const int end_line = std::min(s.doc.line_count(), s.top + g.visible_lines + 1);
  const PixelRect text_clip = dc->clip;
  for (int line = s.top; line < end_line; ++line) {
    const int y = g.text.top + (line - s.top) * g.line_height;
    // A line's ink stays in its row (an accent may reach above the font's ascent): a row then
    // looks the same whether it is repainted alone or with its neighbours.
    dc->clip = intersect_rects(text_clip, {text_clip.left, dc->origin_y + y, text_clip.right,
                                           dc->origin_y + y + g.line_height});
    if (!dc->clip.empty()) draw_line(*dc, s, g, line, y, sel_from, sel_to, show_selection);
  }
  dc->clip = text_clip;
  if (s.focused) {
    const int line = s.doc.line_of(s.caret);
    if (line >= s.top && line < end_line) {
      const int x = g.text.left + kMargin + x_of(s, s.caret) - s.scroll_x;
      const int y = g.text.top + (line - s.top) * g.line_height;
      fill_rect(*dc, {x, y, x + 1, y + g.line_height}, Brush{BrushStyle::Solid, dc->text_color, {}});
    }
  }
  dc->clip = saved_clip;

  auto pressed = [&](bool vertical) {
    return s.bar_part != ScrollPart::None && s.bar_part != ScrollPart::Thumb && s.bar_over &&
                   s.bar_vertical == vertical
               ? s.bar_part
               : ScrollPart::None;
  };
  if (!g.vbar.empty()) {
    paint_scroll_bar(s.vbar_stale ? *all : *dc, g.vbar, true, vertical_layout(s, g), pressed(true), false);
  }
  if (!g.hbar.empty()) {
    paint_scroll_bar(s.hbar_stale ? *all : *dc, g.hbar, false, horizontal_layout(s, g), pressed(false), false);
  }
  s.vbar_stale = s.hbar_stale = false;
  if (!g.corner.empty()) look::fill(*dc, g.corner, look::kFace);
  if (all != nullptr) release_dc(window, all);
  end_paint(window, dc);
}

// The number of characters a line query with index -1 means: the unselected characters on the
// lines the selection touches (just the caret's line length when nothing is selected).
int unselected_on_selected_lines(const EditState& s) {
  const TextPosition a = s.doc.position_of(std::min(s.anchor, s.caret));
  const TextPosition b = s.doc.position_of(std::max(s.anchor, s.caret));
  if (a.line == b.line && a.column == b.column) return s.doc.line_length(a.line);
  return a.column + (s.doc.line_length(b.line) - b.column);
}

MessageParam get_line(const EditState& s, MessageParam line, MessageParam buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (out == nullptr || line < 0 || line >= s.doc.line_count()) return 0;
  // The capacity sits in the buffer's first two bytes, low byte first.
  const int capacity = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
  const std::string& text = s.doc.line(static_cast<int>(line));
  const int count = std::min(capacity, static_cast<int>(text.size()));
  std::memcpy(out, text.data(), static_cast<std::size_t>(count));
  return count;
}

}  // namespace

MessageParam edit_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  switch (message) {
    case MSG_CREATE: {
      EditState& s = edits().fresh(window);
      const auto* info = reinterpret_cast<const CreateInfo*>(lparam);
      if (info != nullptr && info->title != nullptr && info->title[0] != '\0') {
        replace_selection(window, s, info->title);
        s.anchor = s.caret = 0;
        s.top = s.scroll_x = 0;
      }
      return 0;
    }
    case MSG_DESTROY:
      edits().forget(window);
      return default_window_proc(window, message, wparam, lparam);
    case MSG_ERASEBKGND:
      return 1;  // painting fills with the parent's brush
    case MSG_PAINT:
      paint(window);
      return 0;
    case MSG_SIZE: {
      EditState& s = edits().get(window);
      const Geometry g = geometry_of(window);
      clamp_top(s, g);
      scroll_to_caret(s, g);
      redraw(window);
      return 0;
    }
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS: {
      EditState& s = edits().get(window);
      const bool focused = message == MSG_SETFOCUS;
      s.shift = false;
      // The focus shows as the caret and the selection, on the lines they touch. The console
      // takes the focus back at every read, and its control never saw it go.
      if (s.focused == focused) return 0;
      s.focused = focused;
      repaint_lines(window, s, geometry_of(window), s.doc.line_of(s.anchor), s.doc.line_of(s.caret));
      return 0;
    }
    case MSG_SETTEXT: {
      EditState& s = edits().get(window);
      s.anchor = 0;
      s.caret = s.doc.length();
      replace_selection(window, s, lparam != 0 ? reinterpret_cast<const char*>(lparam) : "");
      s.anchor = s.caret = 0;
      s.top = s.scroll_x = 0;
      // The view went back to the start after the replace chose what to repaint.
      redraw(window);
      return 1;
    }
    case MSG_GETTEXTLENGTH:
      return edits().get(window).doc.length();
    case MSG_CHAR:
      on_char(window, edits().get(window), wparam);
      return 0;
    case MSG_KEYDOWN:
      on_key(window, edits().get(window), wparam);
      return 0;
    case MSG_KEYUP:
      if (wparam == KEY_SHIFT) edits().get(window).shift = false;
      return 0;
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
      edits().get(window);
      on_button_down(window, mouse_point(lparam));
      return 0;
    case MSG_MOUSEMOVE:
      on_mouse_move(window, edits().get(window), mouse_point(lparam));
      return 0;
    case MSG_LBUTTONUP: {
      EditState& s = edits().get(window);
      s.selecting = false;
      if (s.bar_part != ScrollPart::None) {
        s.bar_part = ScrollPart::None;
        redraw(window);
      }
      return 0;
    }
    case MSG_MOUSEWHEEL:
      on_wheel(window, edits().get(window), wparam);
      return 0;

    case EDIT_SETSEL: {
      EditState& s = edits().get(window);
      const int start = clamp_int(wparam);
      const int end = clamp_int(lparam);
      const int old_anchor = s.anchor, old_caret = s.caret;
      if (start < 0) {
        s.anchor = s.caret;  // -1 as the start removes the selection
      } else {
        s.anchor = s.doc.clamp(start);
        s.caret = end < 0 ? s.doc.length() : s.doc.clamp(end);
      }
      s.goal_x = -1;
      after_caret_move(window, s, old_anchor, old_caret);
      return 0;
    }
    case EDIT_GETSEL: {
      const EditState& s = edits().get(window);
      return make_param(static_cast<unsigned>(std::min(s.anchor, s.caret)),
                        static_cast<unsigned>(std::max(s.anchor, s.caret)));
    }
    case EDIT_GETLINECOUNT:
      return edits().get(window).doc.line_count();
    case EDIT_LINEINDEX: {
      const EditState& s = edits().get(window);
      const int line = wparam == -1 ? s.doc.line_of(s.caret) : clamp_int(wparam);
      return s.doc.line_start(line);
    }
    case EDIT_LINELENGTH: {
      const EditState& s = edits().get(window);
      if (wparam < 0) return unselected_on_selected_lines(s);
      return s.doc.line_length(s.doc.line_of(clamp_int(wparam)));
    }
    case EDIT_GETLINE:
      return get_line(edits().get(window), wparam, lparam);
    case EDIT_REPLACESEL:
      on_replace_selection(window, edits().get(window), reinterpret_cast<const char*>(lparam));
      return 0;
    case EDIT_LIMITTEXT:
      edits().get(window).limit = wparam > 0 ? clamp_int(wparam) : EDIT_DEFAULT_TEXT_LIMIT;
      return 0;
    case EDIT_LINEFROMCHAR: {
      const EditState& s = edits().get(window);
      return s.doc.line_of(wparam < 0 ? std::min(s.anchor, s.caret) : clamp_int(wparam));
    }
    default:
      return default_window_proc(window, message, wparam, lparam);
  }
}

bool edit_view(const Window* edit, EditView* out) {
  if (!is_window(edit)) return false;
  EditState* s = edits().find(edit);
  if (s == nullptr) return false;
  if (out != nullptr) {
    const Geometry g = geometry_of(edit);
    *out = {s->top, s->scroll_x, g.visible_lines};
  }
  return true;
}

PixelRect edit_text_area(const Window* edit) {
  if (!is_window(edit) || edits().find(edit) == nullptr) return {};
  return geometry_of(edit).text;
}

std::string edit_text(const Window* edit) {
  if (!is_window(edit)) return {};
  EditState* s = edits().find(edit);
  return s != nullptr ? s->doc.text() : std::string();
}

}  // namespace platform
