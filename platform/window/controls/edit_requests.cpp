// What the edit control asks to have repainted when its text, its caret, its focus or its view
// changes. The paint draws whatever is invalid afresh, so the savings are made here: each row's
// characters, caret and selection as last asked for are compared with what they are now; a row
// that a scroll brought to where a row already showing it lies is copied from there; and only
// the rest is asked for, from where the two differ to as far right as either reaches.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/pixel_region.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"
#include "platform/window/controls/edit_control_internal.h"

namespace platform {
namespace edit_detail {

namespace {

// Two requests cost the window one box around both; when that box holds this many pixels more
// than the two apart, the first is painted before the second is asked for (a paint of its own
// costs about as much as this many pixels).
constexpr std::int64_t kApartSlack = 1024;

// How far the system font's ink reaches left of a character's pen position: a change at a
// column can alter pixels that far left of it.
int ink_left_of_pen() {
  static const Font* measured = nullptr;
  static int reach = 0;
  const Font& font = system_font();
  if (measured != &font) {
    reach = 0;
    for (int code = 0; code < 256; ++code) {
      const Glyph& g = font.glyph(static_cast<unsigned char>(code));
      if (g.width > 0) reach = std::max(reach, -g.left);
    }
    measured = &font;
  }
  // Characters beyond Latin-1 come from any face: a line's height is more than any reaches.
  if (text_encoding() == TextEncoding::Utf8) return std::max(reach, font.metrics().height);
  return reach;
}

// What decides a row's pixels, once the view's position and colours are the same.
struct RowLook {
  bool known = true;    // false: what the row shows cannot be told, so it is asked for whole
  bool exists = false;  // a line is shown in the row
  std::string_view text;
  int caret = -1;          // the caret's column, or -1
  int highlight_from = 0;  // the highlighted columns [from, to); none when they are equal
  int highlight_to = 0;
};

bool same_look(const RowLook& a, const RowLook& b) {
  if (!a.known || !b.known) return false;
  if (a.exists != b.exists || a.caret != b.caret || a.highlight_from != b.highlight_from ||
      a.highlight_to != b.highlight_to) {
    return false;
  }
  return (a.text.data() == b.text.data() && a.text.size() == b.text.size()) || a.text == b.text;
}

// The caret and the highlight a view puts on one of its lines.
void mark(RowLook& look, int line, const AskedView& v) {
  const bool selected = v.selection_start.line != v.selection_end.line ||
                        v.selection_start.column != v.selection_end.column;
  if (v.selection_shown && selected && line >= v.selection_start.line && line <= v.selection_end.line) {
    const int n = static_cast<int>(look.text.size());
    const int from = line == v.selection_start.line ? std::min(v.selection_start.column, n) : 0;
    const int to = line == v.selection_end.line ? std::min(v.selection_end.column, n) : n;
    if (from < to) {
      look.highlight_from = from;
      look.highlight_to = to;
    }
  }
  if (v.caret_shown && v.caret.line == line) look.caret = v.caret.column;
}

AskedView view_now(const Window* window, const EditState& s, const Geometry& g) {
  AskedView v;
  v.valid = true;
  v.text = g.text;
  v.line_height = g.line_height;
  v.top = s.top;
  v.scroll_x = s.scroll_x;
  v.line_count = s.doc.line_count();
  v.selection_start = s.doc.position_of(std::min(s.anchor, s.caret));
  v.selection_end = s.doc.position_of(std::max(s.anchor, s.caret));
  v.caret = s.doc.position_of(s.caret);
  v.caret_shown = s.focused;
  v.selection_shown = s.focused || (window_style(window) & EDIT_NOHIDESEL) != 0;
  v.vbar = vertical_layout(s, g);
  v.hbar = horizontal_layout(s, g);
  v.vbar_pressed = pressed_part(s, true);
  v.hbar_pressed = pressed_part(s, false);
  return v;
}

// The lines one replace took out of the text, with the text of those of them that were in view
// (the other lines are still in the document, moved by delta when below them).
struct Replaced {
  int first = 0;
  int last = -1;
  int delta = 0;  // lines the replace added (negative: took away)
  int texts_from = 0;
  std::vector<std::string> texts;
};

// The rows as the view last asked for shows them, and as the view now wants them.
class Rows {
 public:
  Rows(const EditState& s, const AskedView& was, const AskedView& now, const Replaced* replaced)
      : s_(s), was_(was), now_(now), replaced_(replaced) {}

  RowLook was(int line) const {
    RowLook look;
    if (line < 0 || line >= was_.line_count) return look;
    look.exists = true;
    if (replaced_ != nullptr && line >= replaced_->first && line <= replaced_->last) {
      const int i = line - replaced_->texts_from;
      if (i < 0 || i >= static_cast<int>(replaced_->texts.size())) {
        look.known = false;
        return look;
      }
      look.text = replaced_->texts[static_cast<std::size_t>(i)];
    } else {
      const int now = replaced_ != nullptr && line > replaced_->last ? line + replaced_->delta : line;
      look.text = s_.doc.line(now);
    }
    mark(look, line, was_);
    return look;
  }

  RowLook now(int line) const {
    RowLook look;
    if (line < 0 || line >= now_.line_count) return look;
    look.exists = true;
    look.text = s_.doc.line(line);
    mark(look, line, now_);
    return look;
  }

 private:
  const EditState& s_;
  const AskedView& was_;
  const AskedView& now_;
  const Replaced* replaced_;
};

// Where a row's pixels stop: after them, the row is background. Only the characters that reach
// into view are measured, as the paint draws only those, with the ink of each glyph.
int right_of(const RowLook& look, const Geometry& g, int scroll_x) {
  if (!look.known) return g.text.right;
  const Font& font = system_font();
  const int x0 = g.text.left + kMargin - scroll_x;
  const int n = static_cast<int>(look.text.size());
  int pen = x0, i = 0;
  while (i < n) {
    const CharacterStep step = character_at(look.text, i);
    if (pen + step.advance > g.text.left) break;
    pen += step.advance;
    i += step.bytes;
  }
  int right = g.text.left;
  while (i < n && pen < g.text.right) {
    const CharacterStep step = character_at(look.text, i);
    const Glyph& glyph = font.glyph_of(step.code_point);
    right = std::max({right, pen + step.advance, pen + glyph.left + glyph.width});
    pen += step.advance;
    i += step.bytes;
  }
  if (look.caret >= 0) {
    const std::size_t column = std::min(static_cast<std::size_t>(look.caret), look.text.size());
    right = std::max(right, x0 + width_of(look.text.substr(0, column)) + 1);
  }
  return std::clamp(right, g.text.left, std::max(g.text.left, g.text.right));
}

// Where two looks of a row first differ: at the first column whose character, caret or
// highlight differs, less what ink reaches left of a pen.
int left_of_difference(const RowLook& was, const RowLook& now, const Geometry& g, int scroll_x) {
  if (!was.known || !now.known || was.exists != now.exists) return g.text.left;
  std::size_t column = std::mismatch(was.text.begin(), was.text.begin() + std::min(was.text.size(), now.text.size()),
                                     now.text.begin())
                           .first -
                       was.text.begin();
  if (was.text.size() == now.text.size() && column == was.text.size()) column = SIZE_MAX;
  auto at = [&](int c) {
    if (c >= 0) column = std::min(column, static_cast<std::size_t>(c));
  };
  if (was.caret != now.caret) {
    at(was.caret);
    at(now.caret);
  }
  if (was.highlight_from != now.highlight_from || was.highlight_to != now.highlight_to) {
    const bool was_lit = was.highlight_from < was.highlight_to, now_lit = now.highlight_from < now.highlight_to;
    if (was_lit && now_lit && was.highlight_from == now.highlight_from) {
      at(std::min(was.highlight_to, now.highlight_to));
    } else {
      if (was_lit) at(was.highlight_from);
      if (now_lit) at(now.highlight_from);
    }
  }
  if (column == SIZE_MAX) return g.text.left;
  column = std::min(column, now.text.size());
  // From the pen of the character that holds the column: a UTF-8 sequence changes whole.
  int pen = 0;
  for (std::size_t i = 0; i < column;) {
    const CharacterStep step = character_at(now.text, static_cast<int>(i));
    if (i + static_cast<std::size_t>(step.bytes) > column) break;
    pen += step.advance;
    i += static_cast<std::size_t>(step.bytes);
  }
  const int x = g.text.left + kMargin - scroll_x + pen - ink_left_of_pen();
  return std::clamp(x, g.text.left, std::max(g.text.left, g.text.right));
}

PixelRect row_rect(const Geometry& g, int row, int left, int right) {
  const int y = g.text.top + row * g.line_height;
  return intersect_rects({left, y, right, y + g.line_height}, g.text);
}

// Compares every row in view with what it showed and copies or asks for it; returns what is to
// be asked for. Rows moving up are copied top down (a row is read before it is written over),
// rows moving down bottom up; neighbouring rows that reach as far right make one copy.
PixelRect ask_for_rows(Window* window, const EditState& s, const Geometry& g, const AskedView& was,
                       const AskedView& now, const Replaced* replaced) {
  if (g.text.empty()) return {};
  if (was.scroll_x != now.scroll_x) return g.text;
  const Rows rows(s, was, now, replaced);
  const int count = row_count(g), full = g.text.height() / g.line_height;
  const int moved = now.top - was.top;
  const bool may_copy = moved != 0 && s.plain_background;
  PixelRect asked{};
  int lo = 0, hi = -1, band_right = g.text.left;
  auto copy_band = [&] {
    if (hi < lo) return;
    const int from = std::min(lo, lo + moved), to = std::max(hi, hi + moved) + 1;
    scroll_client(window, union_rects(row_rect(g, from, g.text.left, band_right), row_rect(g, to - 1, g.text.left, band_right)),
                  -moved * g.line_height);
    hi = lo - 1;
  };
  for (int i = 0; i < count; ++i) {
    const int r = moved >= 0 ? i : count - 1 - i;
    const RowLook want = rows.now(now.top + r);
    const RowLook here = rows.was(was.top + r);
    if (same_look(here, want)) {
      copy_band();
      continue;
    }
    const int right = std::max(right_of(here, g, now.scroll_x), right_of(want, g, now.scroll_x));
    const int source = r + moved;
    if (may_copy && r < full && source >= 0 && source < full && same_look(rows.was(was.top + source), want)) {
      if (hi >= lo && right != band_right) copy_band();
      if (hi < lo) {
        lo = hi = r;
        band_right = right;
      } else {
        lo = std::min(lo, r);
        hi = std::max(hi, r);
      }
      continue;
    }
    copy_band();
    asked = union_rects(asked, row_rect(g, r, left_of_difference(here, want, g, now.scroll_x), right));
  }
  copy_band();
  return asked;
}

bool same_layout(const ScrollLayout& a, const ScrollLayout& b) {
  return a.length == b.length && a.arrow == b.arrow && a.thumb_start == b.thumb_start &&
         a.thumb_length == b.thumb_length;
}

// The part of a bar whose picture changed: around the thumb's two ends when only the thumb
// moved or changed its length, else the whole bar.
PixelRect ask_for_bar(const PixelRect& bar, bool vertical, const ScrollLayout& was, ScrollPart was_pressed,
                      const ScrollLayout& now, ScrollPart now_pressed) {
  if (bar.empty() || (was_pressed == now_pressed && same_layout(was, now))) return {};
  if (was_pressed != ScrollPart::None || now_pressed != ScrollPart::None || was.length != now.length ||
      was.arrow != now.arrow || was.thumb_length <= 0 || now.thumb_length <= 0) {
    return bar;
  }
  int from[2] = {0, 0}, to[2] = {0, 0};
  const int spans = thumb_change_spans(was, now, from, to);
  PixelRect asked{};
  for (int i = 0; i < spans; ++i) {
    asked = union_rects(asked, intersect_rects(vertical ? PixelRect{bar.left, bar.top + from[i], bar.right, bar.top + to[i]}
                                             : PixelRect{bar.left + from[i], bar.top, bar.left + to[i], bar.bottom},
                                    bar));
  }
  return asked;
}

// Adds a request to those gathered. The window repaints one box around all it is asked for, so
// when that box would hold far more than what is pending and this request apart, what is
// pending is painted first.
void gather(Window* window, PixelRect& gathered, const PixelRect& next) {
  if (next.empty()) return;
  const PixelRect pending = union_rects(invalid_area(window), gathered);
  const std::int64_t apart = rect_area(pending) + rect_area(next);
  if (!pending.empty() && rect_area(union_rects(pending, next)) > apart + kApartSlack) {
    if (!gathered.empty()) invalidate_window(window, &gathered, false);
    update_window(window);
    gathered = next;
    return;
  }
  gathered = union_rects(gathered, next);
}

void ask_for_changes(Window* window, EditState& s, const Replaced* replaced) {
  const Geometry g = geometry_of(window);
  const AskedView was = s.asked;
  s.asked = view_now(window, s, g);
  const AskedView& now = s.asked;
  if (!was.valid || was.text != g.text || was.line_height != g.line_height) {
    invalidate_window(window, nullptr, false);
    return;
  }
  PixelRect gathered{};
  gather(window, gathered, ask_for_rows(window, s, g, was, now, replaced));
  gather(window, gathered, ask_for_bar(g.vbar, true, was.vbar, was.vbar_pressed, now.vbar, now.vbar_pressed));
  gather(window, gathered, ask_for_bar(g.hbar, false, was.hbar, was.hbar_pressed, now.hbar, now.hbar_pressed));
  if (!gathered.empty()) invalidate_window(window, &gathered, false);
}

}  // namespace

void show_changes(Window* window, EditState& s) { ask_for_changes(window, s, nullptr); }

void redraw(Window* window) {
  invalidate_window(window, nullptr, false);
  if (EditState* s = edits().find(window)) s->asked = view_now(window, *s, geometry_of(window));
}

void after_caret_move(Window* window, EditState& s) {
  scroll_to_caret(s, geometry_of(window));
  show_changes(window, s);
}

// Replaces the selection with text (no limit check) and leaves the caret after it.
void replace_selection(Window* window, EditState& s, std::string_view text) {
  const Geometry g = geometry_of(window);
  // The lines about to go, as far as they were in view.
  Replaced replaced;
  replaced.first = s.doc.line_of(std::min(s.anchor, s.caret));
  replaced.last = s.doc.line_of(std::max(s.anchor, s.caret));
  if (s.asked.valid) {
    replaced.texts_from = std::max(replaced.first, s.asked.top);
    const int until = std::min(replaced.last, s.asked.top + row_count(g) - 1);
    for (int line = replaced.texts_from; line <= until; ++line) replaced.texts.push_back(s.doc.line(line));
  }
  const TextDocument::Change change = s.doc.replace(s.anchor, s.caret, text);
  replaced.delta = change.inserted_lines - change.removed_lines;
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
  ask_for_changes(window, s, &replaced);
}

}  // namespace edit_detail
}  // namespace platform
