// The multi-line edit control: a view of a TextDocument with a caret and a selection, character
// and key input, the line queries and replace-selection messages, a text limit reported to the
// parent, scrolling that follows the caret, its own scroll bars and the mouse wheel. Lines are
// never wrapped.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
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

constexpr int kNoCaret = std::numeric_limits<int>::min();

// What one row of the text area shows. Rows showing the same characters from the same x, split
// into the same runs, with the caret at the same x, are the same pixels (a line's ink is kept
// within its row), so a row that shows what it should is left alone and a row that a scroll
// moves can be copied to where its picture is wanted.
struct RowPicture {
  bool known = false;  // false: the pixels are not known (an outside repaint, a first paint)
  std::string text;    // the characters drawn: those in view
  int x = 0;           // where the first of them starts, in client pixels
  // text is drawn as runs [0, highlight_from), [highlight_from, highlight_to) highlighted, and
  // [highlight_to, end): the split points are kept, since a run's opaque cell covers the ink
  // of the character before it that reaches past its advance.
  int highlight_from = 0;
  int highlight_to = 0;
  int caret_x = kNoCaret;
  int right = 0;  // from here to the text area's right edge the row is background
};

// A row as the next paint wants it, with its characters still in the document.
struct RowWanted {
  std::string_view text;
  int x = 0;
  int highlight_from = 0;
  int highlight_to = 0;
  int caret_x = kNoCaret;
  int right = 0;
};

bool shows(const RowPicture& row, const RowWanted& wanted) {
  return row.known && row.x == wanted.x && row.highlight_from == wanted.highlight_from &&
         row.highlight_to == wanted.highlight_to && row.caret_x == wanted.caret_x && row.text == wanted.text;
}

void remember(RowPicture& row, const RowWanted& wanted) {
  row.known = true;
  row.text.assign(wanted.text);
  row.x = wanted.x;
  row.highlight_from = wanted.highlight_from;
  row.highlight_to = wanted.highlight_to;
  row.caret_x = wanted.caret_x;
  row.right = wanted.right;
}

struct ShownBar {
  bool known = false;
  ScrollLayout layout;
  ScrollPart pressed = ScrollPart::None;
};

// Everything the last paints left on screen that a paint needs to know to leave it alone: the
// rows with the geometry and colours they were drawn in, the view's position then, the bars.
struct ShownPicture {
  std::vector<RowPicture> rows;
  PixelRect text;
  int line_height = 0;
  ColorValue text_color = 0;
  ColorValue background_color = 0;
  Brush background;
  int top = 0;       // the first visible line then: a scroll since moves every row
  int scroll_x = 0;  // and the sideways scroll
  ShownBar vbar;
  ShownBar hbar;
};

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
  // What the control shows now, so that a paint draws only the pixels that change.
  ShownPicture shown;
  // The window's count of repaint requests when the control last asked for one or painted:
  // when it grew meanwhile, another asked too, and what another asks for is repainted whole,
  // whatever the control knows it shows there.
  std::uint64_t invalidations_seen = 0;
  bool others_asked = false;
  std::vector<RowWanted> wanted;  // kept between paints for its memory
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

// Notes whether anyone else has made the window invalid since the control last looked: what
// they asked for is repainted whole.
void note_others_requests(Window* window, EditState& s) {
  if (invalidation_count(window) != s.invalidations_seen) s.others_asked = true;
  s.invalidations_seen = invalidation_count(window);
}

// Asks for a repaint of part of the client area, telling its own request from others'.
void ask_repaint(Window* window, EditState& s, const PixelRect& client) {
  if (client.empty()) return;
  note_others_requests(window, s);
  invalidate_window(window, &client, false);
  s.invalidations_seen = invalidation_count(window);
}

// The rows that show lines first..last (either way round), the partly visible one included.
PixelRect rows_of_lines(const EditState& s, const Geometry& g, int first, int last) {
  if (first > last) std::swap(first, last);
  const int from_row = std::max(0, first - s.top);
  const int to_row = std::min(last - s.top + 1, g.visible_lines + 1);
  if (from_row >= to_row) return {};
  return intersect_rects(
      {g.text.left, g.text.top + from_row * g.line_height, g.text.right, g.text.top + to_row * g.line_height}, g.text);
}

void repaint_lines(Window* window, EditState& s, const Geometry& g, int first, int last) {
  ask_repaint(window, s, rows_of_lines(s, g, first, last));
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

// Everything may show something else: the paint compares every row and both bars with what
// they show.
void redraw(Window* window) {
  EditState* s = edits().find(window);
  if (s == nullptr) {
    invalidate_window(window, nullptr, false);
    return;
  }
  ask_repaint(window, *s, client_rect(window));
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

// Asks for the rows a change may have altered: from its first line down to the last line it
// replaced when as many lines came as went, else down to the text's old or new end, whichever is
// lower (the lines below it moved); every row when the view scrolled. The paint then finds which
// of them show something else (a line break at the end of the console's text, which scrolls it
// by a line, mostly leaves every row showing what it showed). When no row in view is asked for
// and a thumb moved, the bar is, so that a paint still comes.
void repaint_change(Window* window, EditState& s, const TextDocument::Change& change, int old_lines, int old_top,
                    int old_scroll_x, const Geometry& g, const ScrollLayout& old_vbar, const ScrollLayout& old_hbar) {
  PixelRect rows;
  if (s.top != old_top || s.scroll_x != old_scroll_x) {
    rows = g.text;
  } else {
    const int end_line = change.inserted_lines == change.removed_lines ? change.first_line + change.inserted_lines
                                                                       : std::max(old_lines, s.doc.line_count());
    rows = rows_of_lines(s, g, change.first_line, std::max(change.first_line, end_line - 1));
  }
  ask_repaint(window, s, rows);
  if (!rows.empty()) return;
  if (!same_layout(old_vbar, vertical_layout(s, g))) ask_repaint(window, s, g.vbar);
  if (!same_layout(old_hbar, horizontal_layout(s, g))) ask_repaint(window, s, g.hbar);
}

// Replaces the selection with text (no limit check) and leaves the caret after it.
void replace_selection(Window* window, EditState& s, std::string_view text) {
  const Geometry g = geometry_of(window);
  const int top = s.top, scroll_x = s.scroll_x;
  const ScrollLayout vbar = vertical_layout(s, g), hbar = horizontal_layout(s, g);
  const int old_lines = s.doc.line_count();
  const TextDocument::Change change = s.doc.replace(s.anchor, s.caret, text);
  // The removed lines' widths make room for the inserted ones' (a typed character: the one).
  const auto first = s.widths.begin() + change.first_line;
  for (auto it = first; it != first + change.removed_lines; ++it) uncount_width(s, *it);
  const int kept = std::min(change.removed_lines, change.inserted_lines);
  s.widths.erase(first + kept, first + change.removed_lines);
  s.widths.insert(s.widths.begin() + change.first_line + kept,
                  static_cast<std::size_t>(change.inserted_lines - kept), 0);
  for (int i = 0; i < change.inserted_lines; ++i) {
    int& width = s.widths[static_cast<std::size_t>(change.first_line + i)];
    width = width_of(s.doc.line(change.first_line + i));
    count_width(s, width);
  }
  s.anchor = s.caret = change.end;
  s.goal_x = -1;
  clamp_top(s, g);
  scroll_to_caret(s, g);
  repaint_change(window, s, change, old_lines, top, scroll_x, g, vbar, hbar);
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
void draw_run(DrawContext& dc, std::string_view text, int from, int to, int x, int y, bool highlighted) {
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

// Rows of the text area, the partly visible one below the whole ones included.
int row_count(const Geometry& g) {
  return g.text.height() > 0 ? (g.text.height() + g.line_height - 1) / g.line_height : 0;
}

// What a row should show: the characters of its line that reach into view, split where the
// selection starts and ends, the caret, and how far right all that reaches (a glyph's ink may
// reach past its advance).
RowWanted wanted_row(const EditState& s, const Geometry& g, int row, int caret_line, bool show_selection,
                     std::pair<int, int> selection_lines) {
  RowWanted w;
  w.right = g.text.left;
  const int line = s.top + row;
  if (line >= s.doc.line_count()) return w;
  const std::string& text = s.doc.line(line);
  const Font& font = system_font();
  const int n = static_cast<int>(text.size());
  // Skip what lies left of the view and stop at its right edge: long lines cost only what shows.
  int x = g.text.left + kMargin - s.scroll_x;
  int first = 0;
  while (first < n && x + advance(text[first]) <= g.text.left) x += advance(text[first++]);
  int last = first;
  int reach = g.text.left;
  for (int pen = x; last < n && pen < g.text.right; ++last) {
    const Glyph& glyph = font.glyph(static_cast<unsigned char>(text[last]));
    const int step = advance(text[last]);
    reach = std::max({reach, pen + step, pen + glyph.left + glyph.width});
    pen += step;
  }
  const int count = last - first;
  w.text = std::string_view(text).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  w.x = count > 0 ? x : 0;
  w.highlight_from = w.highlight_to = count;
  if (show_selection && line >= selection_lines.first && line <= selection_lines.second) {
    const int start = s.doc.line_start(line);
    const int from = std::clamp(std::min(s.anchor, s.caret) - start, first, last) - first;
    const int to = std::clamp(std::max(s.anchor, s.caret) - start, first, last) - first;
    // Nothing selected here: one run, wherever the caret splits the line.
    if (from < to) {
      w.highlight_from = from;
      w.highlight_to = to;
    }
  }
  if (line == caret_line) {
    w.caret_x = g.text.left + kMargin + x_of(s, s.caret) - s.scroll_x;
    reach = std::max(reach, w.caret_x + 1);
  }
  w.right = std::clamp(reach, g.text.left, std::max(g.text.left, g.text.right));
  return w;
}

void draw_row(DrawContext& dc, const RowWanted& w, int y, int line_height) {
  const std::size_t a = static_cast<std::size_t>(w.highlight_from), b = static_cast<std::size_t>(w.highlight_to);
  const int xa = w.x + width_of(w.text.substr(0, a));
  const int xb = xa + width_of(w.text.substr(a, b - a));
  draw_run(dc, w.text, 0, w.highlight_from, w.x, y, false);
  draw_run(dc, w.text, w.highlight_from, w.highlight_to, xa, y, true);
  draw_run(dc, w.text, w.highlight_to, static_cast<int>(w.text.size()), xb, y, false);
  if (w.caret_x != kNoCaret) {
    fill_rect(dc, {w.caret_x, y, w.caret_x + 1, y + line_height}, Brush{BrushStyle::Solid, dc.text_color, {}});
  }
}

PixelRect moved_by(const PixelRect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool same_brush(const Brush& a, const Brush& b) {
  return a.style == b.style && a.color == b.color && a.pattern == b.pattern;
}

// A drawing context over the whole client area, for drawing past the invalid area (rows moved by
// a scroll, a thumb that moved), clipped to client rectangles in turn.
class ClientPainter {
 public:
  explicit ClientPainter(Window* window) : window_(window), dc_(get_dc(window)), whole_(dc_->clip) {}
  ~ClientPainter() { release_dc(window_, dc_); }
  ClientPainter(const ClientPainter&) = delete;
  ClientPainter& operator=(const ClientPainter&) = delete;

  DrawContext& dc() { return *dc_; }
  DrawContext& clipped_to(const PixelRect& client) {
    dc_->clip = intersect_rects(whole_, moved_by(client, dc_->origin_x, dc_->origin_y));
    return *dc_;
  }

 private:
  Window* window_;
  DrawContext* dc_;
  PixelRect whole_;
};

// Copies the rows a vertical scroll by moved lines brought into view from where they were drawn,
// wherever a row already drawn shows what another row should now. Rows moving up are copied
// top down (a row is read before it is written over), rows moving down bottom up; neighbouring
// rows as wide as each other make one copy, as wide as what either picture has there.
void copy_moved_rows(ClientPainter& painter, ShownPicture& shown, const std::vector<RowWanted>& wanted,
                     const Geometry& g, int moved) {
  const int full_rows = g.text.height() / g.line_height;
  std::vector<RowPicture>& rows = shown.rows;
  int lo = 0, hi = -1, band_right = 0;
  auto flush = [&] {
    if (hi < lo) return;
    const int y = g.text.top + lo * g.line_height;
    DrawContext& dc = painter.clipped_to({g.text.left, g.text.top, band_right, g.text.bottom});
    bit_blt(dc, g.text.left, y, g.text.width(), (hi - lo + 1) * g.line_height, dc, g.text.left,
            y + moved * g.line_height);
    hi = lo - 1;
  };
  for (int i = 0; i < full_rows; ++i) {
    const int r = moved > 0 ? i : full_rows - 1 - i;
    const int src = r + moved;
    int right = -1;
    if (src >= 0 && src < full_rows && !shows(rows[r], wanted[r]) && shows(rows[src], wanted[r])) {
      right = std::min(g.text.right, std::max(rows[r].known ? rows[r].right : g.text.right, rows[src].right));
    }
    if (hi >= lo && right != band_right) flush();
    if (right < 0) continue;
    if (hi < lo) {
      lo = hi = r;
      band_right = right;
    } else {
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    rows[r] = rows[src];
  }
  flush();
}

// Paints a bar unless it shows what it should. When only the thumb moved or changed its length,
// only the trough around its ends is painted.
void paint_bar(ClientPainter& painter, ShownBar& shown, const PixelRect& bar, bool vertical,
               const ScrollLayout& layout, ScrollPart pressed) {
  if (bar.empty()) return;
  if (shown.known && shown.pressed == pressed && same_layout(shown.layout, layout)) return;
  const ScrollLayout& was = shown.layout;
  int from[2] = {0, 0}, to[2] = {layout.length, 0};
  int spans = 1;
  if (shown.known && pressed == ScrollPart::None && shown.pressed == ScrollPart::None &&
      was.length == layout.length && was.arrow == layout.arrow && was.thumb_length > 0 && layout.thumb_length > 0) {
    spans = thumb_change_spans(was, layout, from, to);
  }
  for (int i = 0; i < spans; ++i) {
    const PixelRect part = vertical ? PixelRect{bar.left, bar.top + from[i], bar.right, bar.top + to[i]}
                                    : PixelRect{bar.left + from[i], bar.top, bar.left + to[i], bar.bottom};
    paint_scroll_bar(painter.clipped_to(intersect_rects(part, bar)), bar, vertical, layout, pressed, false);
  }
  shown = {true, layout, pressed};
}

// Paints what differs from what the control shows. A paint for the control's own requests
// trusts what it remembers showing; when another asked too, what the paint's area shows is
// forgotten and repainted whole.
void paint(Window* window) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  if (EditState* s = edits().find(window)) {
    // Taken before the parent is asked for colours: what it asks for meanwhile is another paint.
    note_others_requests(window, *s);
  }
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
  const PixelRect invalid = moved_by(dc->clip, -dc->origin_x, -dc->origin_y);
  const bool only_ours = !s.others_asked;
  s.others_asked = false;

  ShownPicture& shown = s.shown;
  const int rows = row_count(g);
  const bool same_look = static_cast<int>(shown.rows.size()) == rows && shown.text == g.text &&
                         shown.line_height == g.line_height &&
                         shown.text_color == dc->text_color && shown.background_color == dc->background_color &&
                         same_brush(shown.background, background);
  if (!same_look) {
    shown.rows.assign(static_cast<std::size_t>(rows), RowPicture{});
    shown.vbar.known = shown.hbar.known = false;
    shown.text = g.text;
    shown.line_height = g.line_height;
    shown.text_color = dc->text_color;
    shown.background_color = dc->background_color;
    shown.background = background;
  } else if (!only_ours) {
    for (int r = 0; r < rows; ++r) {
      const int y = g.text.top + r * g.line_height;
      if (rects_meet(invalid, {g.text.left, y, g.text.right, y + g.line_height})) shown.rows[r].known = false;
    }
    if (rects_meet(invalid, g.vbar)) shown.vbar.known = false;
    if (rects_meet(invalid, g.hbar)) shown.hbar.known = false;
  }
  // Unless the view scrolled, only the rows in the invalid area can show anything else.
  int from = 0, to = rows;
  if (same_look && s.top == shown.top && s.scroll_x == shown.scroll_x) {
    const PixelRect asked_rows = intersect_rects(invalid, g.text);
    from = asked_rows.empty() ? 0 : (asked_rows.top - g.text.top) / g.line_height;
    to = asked_rows.empty() ? 0 : std::min(rows, (asked_rows.bottom - g.text.top + g.line_height - 1) / g.line_height);
  }
  const bool show_selection = s.focused || (window_style(window) & EDIT_NOHIDESEL) != 0;
  const int caret_line = s.focused ? s.doc.line_of(s.caret) : -1;
  // Lines outside the selection's show none of it.
  const std::pair<int, int> selection_lines{s.doc.line_of(std::min(s.anchor, s.caret)),
                                            s.doc.line_of(std::max(s.anchor, s.caret))};
  s.wanted.clear();
  for (int r = from; r < to; ++r) {
    s.wanted.push_back(wanted_row(s, g, r, caret_line, show_selection, selection_lines));
  }

  ClientPainter painter(window);
  DrawContext& all = painter.dc();
  all.text_color = dc->text_color;
  all.background_color = dc->background_color;
  all.background_mode = BackgroundMode::Opaque;
  all.font = &system_font();
  all.text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
  // Rows can be moved by a copy and known to be background right of what they show only over a
  // plain background; over a pattern or none every row asked for is repainted whole.
  const bool solid = background.style == BrushStyle::Solid;
  const int moved = s.top - shown.top;
  if (solid && moved != 0 && from == 0 && to == rows) copy_moved_rows(painter, shown, s.wanted, g, moved);
  for (int r = from; r < to; ++r) {
    RowPicture& row = shown.rows[static_cast<std::size_t>(r)];
    const RowWanted& w = s.wanted[static_cast<std::size_t>(r - from)];
    if (!solid) row.known = false;
    if (shows(row, w)) continue;
    const int y = g.text.top + r * g.line_height;
    const int right = std::min(g.text.right, std::max(row.known ? row.right : g.text.right, w.right));
    const PixelRect area = intersect_rects({g.text.left, y, right, y + g.line_height}, g.text);
    if (!area.empty()) {
      DrawContext& rdc = painter.clipped_to(area);
      fill_rect(rdc, area, background);
      draw_row(rdc, w, y, g.line_height);
    }
    if (solid) remember(row, w);
  }

  auto pressed = [&](bool vertical) {
    return s.bar_part != ScrollPart::None && s.bar_part != ScrollPart::Thumb && s.bar_over &&
                   s.bar_vertical == vertical
               ? s.bar_part
               : ScrollPart::None;
  };
  paint_bar(painter, shown.vbar, g.vbar, true, vertical_layout(s, g), pressed(true));
  paint_bar(painter, shown.hbar, g.hbar, false, horizontal_layout(s, g), pressed(false));
  if (!g.corner.empty() && (!same_look || (!only_ours && rects_meet(invalid, g.corner)))) {
    look::fill(painter.clipped_to(g.corner), g.corner, look::kFace);
  }
  shown.top = s.top;
  shown.scroll_x = s.scroll_x;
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
