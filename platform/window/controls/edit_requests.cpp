// What the edit control asks to have repainted when its text, its caret or its view changes.
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/window/controls/edit_control_internal.h"

namespace platform {
namespace edit_detail {

// Notes whether anyone else has made the window invalid since the control last looked: what
// they asked for is repainted whole.
void note_others_requests(Window* window, EditState& s) {
  if (invalidation_count(window) != s.invalidations_seen) s.others_asked = true;
  s.invalidations_seen = invalidation_count(window);
}

namespace {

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

}  // namespace


void repaint_lines(Window* window, EditState& s, const Geometry& g, int first, int last) {
  ask_repaint(window, s, rows_of_lines(s, g, first, last));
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

namespace {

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

}  // namespace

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

}  // namespace edit_detail
}  // namespace platform
