// Measuring the edit control: where its parts lie, how wide text is, which column lies under a
// point, and how far the view may and must scroll.
#include <algorithm>

#include "platform/text/font.h"
#include "platform/text/text_encoding.h"
#include "platform/window/controls/edit_control_internal.h"

namespace platform {
namespace edit_detail {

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

CharacterStep character_at(std::string_view text, int index) {
  CharacterStep step;
  step.bytes = std::max(1, read_character(text.data() + index, static_cast<int>(text.size()) - index, &step.code_point));
  step.advance = system_font().advance_of(step.code_point);
  return step;
}

int width_of(std::string_view text) {
  int width = 0;
  for (int i = 0; i < static_cast<int>(text.size());) {
    const CharacterStep step = character_at(text, i);
    width += step.advance;
    i += step.bytes;
  }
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
  for (int i = 0; i < static_cast<int>(text.size());) {
    const CharacterStep step = character_at(text, i);
    if (x < left + (step.advance + 1) / 2) return i;
    left += step.advance;
    i += step.bytes;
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

ScrollPart pressed_part(const EditState& s, bool vertical) {
  const bool held = s.bar_part != ScrollPart::None && s.bar_part != ScrollPart::Thumb && s.bar_over;
  return held && s.bar_vertical == vertical ? s.bar_part : ScrollPart::None;
}

// Rows of the text area, the partly visible one below the whole ones included.
int row_count(const Geometry& g) {
  return g.text.height() > 0 ? (g.text.height() + g.line_height - 1) / g.line_height : 0;
}

}  // namespace edit_detail
}  // namespace platform
