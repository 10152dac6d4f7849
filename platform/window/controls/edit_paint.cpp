// Painting the edit control: whatever is invalid is painted afresh, the rows of text with the
// selection and the caret over the parent's background, the scroll bars and the corner between
// them. What to ask to have painted is worked out where the changes are made (edit_requests.cpp).
#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/text/font.h"
#include "platform/window/controls/edit_control_internal.h"
#include "platform/window/controls/look.h"

namespace platform {
namespace edit_detail {

namespace {

constexpr int kNoCaret = std::numeric_limits<int>::min();

// A row as the paint draws it, with its characters still in the document.
struct RowWanted {
  std::string_view text;  // the characters that reach into view
  int x = 0;              // where the first of them starts, in client pixels
  // text is drawn as runs [0, highlight_from), [highlight_from, highlight_to) highlighted, and
  // [highlight_to, end).
  int highlight_from = 0;
  int highlight_to = 0;
  int caret_x = kNoCaret;
};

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

// What a row should show: the characters of its line that reach into view, split where the
// selection starts and ends, and the caret.
RowWanted wanted_row(const EditState& s, const Geometry& g, int row, int caret_line, bool show_selection,
                     std::pair<int, int> selection_lines) {
  RowWanted w;
  const int line = s.top + row;
  if (line >= s.doc.line_count()) return w;
  const std::string& text = s.doc.line(line);
  const int n = static_cast<int>(text.size());
  // Skip what lies left of the view and stop at its right edge: long lines cost only what shows.
  int x = g.text.left + kMargin - s.scroll_x;
  int first = 0;
  while (first < n) {
    const CharacterStep step = character_at(text, first);
    if (x + step.advance > g.text.left) break;
    x += step.advance;
    first += step.bytes;
  }
  int last = first;
  for (int pen = x; last < n && pen < g.text.right;) {
    const CharacterStep step = character_at(text, last);
    pen += step.advance;
    last += step.bytes;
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
  if (line == caret_line) w.caret_x = g.text.left + kMargin + x_of(s, s.caret) - s.scroll_x;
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

}  // namespace

void paint(Window* window) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  dc->text_color = rgb(0, 0, 0);
  dc->background_color = rgb(255, 255, 255);
  dc->background_mode = BackgroundMode::Opaque;
  Brush background{BrushStyle::Solid, rgb(255, 255, 255), {}};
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
  s.plain_background = background.style == BrushStyle::Solid;
  const Geometry g = geometry_of(window);
  const PixelRect invalid{dc->clip.left - dc->origin_x, dc->clip.top - dc->origin_y, dc->clip.right - dc->origin_x,
                          dc->clip.bottom - dc->origin_y};
  // The parent chooses the colours only.
  dc->background_mode = BackgroundMode::Opaque;
  dc->font = &system_font();
  dc->text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;

  const PixelRect text = intersect_rects(invalid, g.text);
  if (!text.empty()) {
    fill_rect(*dc, text, background);
    const bool show_selection = s.focused || (window_style(window) & EDIT_NOHIDESEL) != 0;
    const int caret_line = s.focused ? s.doc.line_of(s.caret) : -1;
    // Lines outside the selection's show none of it.
    const std::pair<int, int> selection_lines{s.doc.line_of(std::min(s.anchor, s.caret)),
                                              s.doc.line_of(std::max(s.anchor, s.caret))};
    const int from = (text.top - g.text.top) / g.line_height;
    const int to = (text.bottom - g.text.top + g.line_height - 1) / g.line_height;
    // Each row is drawn within itself (a capital's accent would reach into the row above), so
    // that a row's pixels are the same however much around it is painted with it.
    const PixelRect clip = dc->clip;
    for (int r = from; r < to; ++r) {
      const int y = g.text.top + r * g.line_height;
      dc->clip = intersect_rects(clip, {dc->origin_x + g.text.left, dc->origin_y + y, dc->origin_x + g.text.right,
                                        dc->origin_y + y + g.line_height});
      draw_row(*dc, wanted_row(s, g, r, caret_line, show_selection, selection_lines), y, g.line_height);
    }
    dc->clip = clip;
  }
  if (rects_meet(invalid, g.vbar)) paint_scroll_bar(*dc, g.vbar, true, vertical_layout(s, g), pressed_part(s, true), false);
  if (rects_meet(invalid, g.hbar)) {
    paint_scroll_bar(*dc, g.hbar, false, horizontal_layout(s, g), pressed_part(s, false), false);
  }
  if (rects_meet(invalid, g.corner)) look::fill(*dc, g.corner, look::kFace);
  end_paint(window, dc);
}

}  // namespace edit_detail
}  // namespace platform
