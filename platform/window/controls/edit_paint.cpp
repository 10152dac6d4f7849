// Painting the edit control: the rows of text with the selection and the caret, its scroll bars
// and the corner between them.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/font.h"
#include "platform/window/controls/edit_control_internal.h"
#include "platform/window/controls/look.h"

namespace platform {
namespace edit_detail {

namespace {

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

}  // namespace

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

}  // namespace edit_detail
}  // namespace platform
