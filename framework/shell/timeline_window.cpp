// The timeline window: its picture as a few values (the markers per cell of the bar, the
// current frame's column, the texts), painted from them; catching up compares the new values
// with those painted and repaints the rectangles that differ, so a live frame costs the
// timeline a few small rectangles.
#include "framework/shell/timeline_window.h"

#include <algorithm>
#include <vector>

#include "framework/core/frame_history.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "framework/shell/timeline_marks.h"
#include "platform/raster/raster.h"

namespace {

constexpr unsigned MSG_TIMELINE_FOLLOW = platform::MSG_USER + 27;
constexpr unsigned kStyle = platform::STYLE_OVERLAPPEDWINDOW;

// Rows around the bar's middle: the track, the markers above it, the current frame's mark
// through the track and below it (so it hides no marker), and the band a click or a drag acts
// in.
constexpr int kTrackTop = -3, kTrackBottom = 4;
constexpr int kMarkersTop = -12, kMarkersBottom = -4;
constexpr int kMarkTop = -4, kMarkBottom = 10;
constexpr int kBandTop = -18, kBandBottom = 14;
// Markers are drawn per cell of this many columns (one pixel between cells), each cell showing
// the first event among the frames it covers: a marker stays visible however many frames there
// are, and the bar's picture has a bounded number of parts.
constexpr int kCell = 3;
constexpr int kSwatch = 10;

const platform::Brush kTrack{platform::BrushStyle::Solid, platform::rgb(235, 225, 205), {}};
const platform::Brush kTrackShown{platform::BrushStyle::Solid, platform::rgb(120, 110, 95), {}};
const platform::Brush kMark{platform::BrushStyle::Solid, platform::rgb(0, 0, 0), {}};

platform::Window* timeline = nullptr;
bool open_pending = false;   // --timeline: show at the first picture of a view
bool placed = false;         // shown once: from then on it stays where the user leaves it
bool follow_posted = false;  // a catch-up message is in the queue
bool dragging = false;
int mouse_x = -1, mouse_y = -1;  // the last place the mouse was seen in the client area

// What the window shows, as the catch-up compares it.
struct Picture {
  int width = 0, height = 0;
  HistoriesFrames span;
  std::vector<int> cells;  // a name's index, or -1 for no event
  int mark_x = 0;
  std::string frame_text;
  std::string hover_text;
  std::size_t names = 0;  // legend entries
};
Picture painted;
bool painted_valid = false;

struct Layout {
  TimelineBar bar;
  int text_top = 0;
  int hover_left = 0;
  int legend_bottom_margin = 0;
  int cells = 0;
};

Layout layout_of(int width, int height) {
  ensure_layout_units();
  Layout l;
  const int margin = std::max(char_width, 4);
  l.bar.left = margin;
  l.bar.right = std::max(l.bar.left + 2, width - margin);
  l.bar.middle = height / 2;
  l.text_top = std::max(2, margin / 2);
  l.hover_left = l.bar.left + std::max(0, (l.bar.right - l.bar.left) / 3);
  l.legend_bottom_margin = margin / 2;
  l.cells = (l.bar.right - l.bar.left + kCell - 1) / kCell;
  return l;
}

Layout current_layout() {
  const platform::PixelRect client = platform::client_rect(timeline);
  return layout_of(client.width(), client.height());
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

int frame_x(const Layout& l, const HistoriesFrames& span, std::int64_t frame) {
  const std::int64_t frames = span.newest - span.oldest;
  const std::int64_t columns = l.bar.right - l.bar.left - 1;
  if (frames <= 0 || columns <= 0) return l.bar.left;
  const std::int64_t f = std::clamp(frame, span.oldest, span.newest) - span.oldest;
  return l.bar.left + static_cast<int>(f * columns / frames);
}

std::int64_t frame_at(const Layout& l, const HistoriesFrames& span, int x) {
  const std::int64_t frames = span.newest - span.oldest;
  const std::int64_t columns = l.bar.right - l.bar.left - 1;
  if (frames <= 0 || columns <= 0) return span.oldest;
  const std::int64_t at = std::clamp<std::int64_t>(x - l.bar.left, 0, columns);
  return span.oldest + (at * frames + columns / 2) / columns;
}

// The frames [first, end) whose column lies in cell i.
void cell_frames(const Layout& l, const HistoriesFrames& span, int i, std::int64_t* first, std::int64_t* end) {
  const std::int64_t frames = span.newest - span.oldest;
  const std::int64_t columns = l.bar.right - l.bar.left - 1;
  if (frames <= 0 || columns <= 0) {
    *first = span.oldest;
    *end = i == 0 ? span.oldest + 1 : span.oldest;
    return;
  }
  *first = span.oldest + ceil_div(std::int64_t{i} * kCell * frames, columns);
  *end = i + 1 >= l.cells ? span.newest + 1 : span.oldest + ceil_div(std::int64_t{i + 1} * kCell * frames, columns);
}

bool in_band(const Layout& l, int x, int y) {
  return y >= l.bar.middle + kBandTop && y < l.bar.middle + kBandBottom && x >= l.bar.left - kCell &&
         x < l.bar.right + kCell;
}

std::string hover_text_of(const Layout& l, const Picture& p) {
  if (!in_band(l, mouse_x, mouse_y)) return "";
  const std::deque<TimelineMark>& marks = timeline_marks();
  if (std::abs(mouse_x - p.mark_x) <= 2) {
    // The current frame: the event it belongs to, the last one sent at it or before it.
    const std::size_t after = first_timeline_mark_from(p.span.shown + 1);
    return after > 0 ? marks[after - 1].text : "";
  }
  // A marker is two pixels wide: the nearest one a few pixels away counts too.
  int i = -1;
  for (const int dx : {0, -1, 1, -2, 2, -3, 3}) {
    const int x = mouse_x + dx;
    const int cell = x >= l.bar.left ? (x - l.bar.left) / kCell : -1;
    if (cell >= 0 && cell < static_cast<int>(p.cells.size()) && p.cells[static_cast<std::size_t>(cell)] >= 0) {
      i = cell;
      break;
    }
  }
  if (i < 0) return "";
  std::int64_t first = 0, end = 0;
  cell_frames(l, p.span, i, &first, &end);
  const std::size_t from = first_timeline_mark_from(first);
  const std::size_t to = first_timeline_mark_from(end);
  std::string text = marks[from].text;
  if (to - from > 1) text += " (and " + std::to_string(to - from - 1) + " more)";
  return text;
}

Picture picture_now() {
  Picture p;
  const platform::PixelRect client = platform::client_rect(timeline);
  p.width = client.width();
  p.height = client.height();
  const Layout l = layout_of(p.width, p.height);
  p.span = HistoriesFrameSpan();
  // Marks of frames no view keeps any more are no use to anyone.
  forget_timeline_marks_before(p.span.oldest);
  const std::deque<TimelineMark>& marks = timeline_marks();
  p.cells.assign(static_cast<std::size_t>(std::max(l.cells, 0)), -1);
  for (int i = 0; i < l.cells; ++i) {
    std::int64_t first = 0, end = 0;
    cell_frames(l, p.span, i, &first, &end);
    if (end <= first) continue;
    const std::size_t at = first_timeline_mark_from(first);
    if (at < marks.size() && marks[at].frame < end) p.cells[static_cast<std::size_t>(i)] = marks[at].name;
  }
  p.mark_x = frame_x(l, p.span, p.span.shown);
  p.frame_text = "frame " + std::to_string(p.span.shown) + " of " + std::to_string(p.span.newest);
  p.hover_text = hover_text_of(l, p);
  p.names = timeline_mark_names().size();
  return p;
}

void draw_text(platform::DrawContext& dc, int x, int y, const std::string& text) {
  platform::text_out(dc, x, y, text.data(), static_cast<int>(text.size()));
}

int text_width(const std::string& text) {
  return platform::text_extent(nullptr, 0, 0, platform::TEXT_ALIGN_TOP, platform::BackgroundMode::Transparent,
                               text.data(), static_cast<int>(text.size()))
      .right;
}

// The legend: a swatch and a name for each name, in the order they came, in rows as wide as the
// bar below it, the last row at the window's bottom; as many rows as fit, and "..." (name -1)
// after the last entry when not all of them do.
struct LegendEntry {
  int x = 0, y = 0;
  int name = -1;
};

std::vector<LegendEntry> legend_of(const Layout& l, int height, std::size_t count) {
  const std::vector<std::string>& names = timeline_mark_names();
  count = std::min(count, names.size());
  const int gap = std::max(2, (height - (l.bar.middle + kBandBottom)) - l.legend_bottom_margin);
  const int max_rows = std::max(1, gap / std::max(char_height, 1));
  std::vector<LegendEntry> entries;
  int x = l.bar.left, row = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int width = kSwatch + 4 + text_width(names[i]);
    if (x + width > l.bar.right && x > l.bar.left) {
      if (row + 1 >= max_rows) {
        entries.push_back({x, row, -1});
        break;
      }
      ++row;
      x = l.bar.left;
    }
    entries.push_back({x, row, static_cast<int>(i)});
    x += width + char_width;
  }
  const int rows = entries.empty() ? 1 : entries.back().y + 1;
  const int top = std::max(l.bar.middle + kBandBottom, height - l.legend_bottom_margin - rows * char_height);
  for (LegendEntry& e : entries) e.y = top + e.y * char_height;
  return entries;
}

// Paints the picture, within the context's clip.
void paint(platform::DrawContext& dc, const Picture& p) {
  const Layout l = layout_of(p.width, p.height);
  const int o_x = dc.origin_x, o_y = dc.origin_y;
  auto fill = [&](int left, int top, int right, int bottom, const platform::Brush& brush) {
    platform::fill_rect(dc, {left + o_x, top + o_y, right + o_x, bottom + o_y}, brush);
  };
  fill(0, 0, p.width, p.height, background_brush);
  dc.font = nullptr;
  dc.text_color = platform::rgb(0, 0, 0);
  dc.background_mode = platform::BackgroundMode::Transparent;
  dc.text_align = platform::TEXT_ALIGN_LEFT | platform::TEXT_ALIGN_TOP;
  draw_text(dc, l.bar.left, l.text_top, p.frame_text);
  draw_text(dc, l.hover_left, l.text_top, p.hover_text);

  const int m = l.bar.middle;
  fill(l.bar.left, m + kTrackTop, l.bar.right, m + kTrackBottom, kTrack);
  fill(l.bar.left, m + kTrackTop, p.mark_x, m + kTrackBottom, kTrackShown);
  for (std::size_t i = 0; i < p.cells.size(); ++i) {
    if (p.cells[i] < 0) continue;
    const int left = l.bar.left + static_cast<int>(i) * kCell;
    const platform::Brush brush{platform::BrushStyle::Solid, timeline_name_color(p.cells[i]), {}};
    fill(left, m + kMarkersTop, std::min(left + kCell - 1, l.bar.right), m + kMarkersBottom, brush);
  }
  fill(p.mark_x - 1, m + kMarkTop, p.mark_x + 2, m + kMarkBottom, kMark);

  for (const LegendEntry& e : legend_of(l, p.height, p.names)) {
    if (e.name < 0) {
      draw_text(dc, e.x, e.y, "...");
      continue;
    }
    const platform::Brush brush{platform::BrushStyle::Solid, timeline_name_color(e.name), {}};
    const int swatch_top = e.y + std::max(0, (char_height - kSwatch) / 2);
    fill(e.x, swatch_top, e.x + kSwatch, swatch_top + kSwatch, brush);
    draw_text(dc, e.x + kSwatch + 4, e.y, timeline_mark_names()[static_cast<std::size_t>(e.name)]);
  }
}

bool showing() { return timeline != nullptr && platform::is_window(timeline) && platform::is_visible(timeline); }

// The rectangles where the two pictures differ.
std::vector<platform::PixelRect> differences(const Picture& was, const Picture& now) {
  const Layout l = layout_of(now.width, now.height);
  const int m = l.bar.middle;
  std::vector<platform::PixelRect> rects;
  const int text_bottom = l.text_top + char_height + 2;
  if (was.frame_text != now.frame_text) rects.push_back({0, 0, l.hover_left, text_bottom});
  if (was.hover_text != now.hover_text) rects.push_back({l.hover_left, 0, now.width, text_bottom});
  if (was.names != now.names) rects.push_back({0, m + kBandBottom, now.width, now.height});
  if (was.mark_x != now.mark_x) {
    // The mark's old and new columns and the shown part of the track between them.
    rects.push_back({std::min(was.mark_x, now.mark_x) - 1, m + kMarkTop, std::max(was.mark_x, now.mark_x) + 2,
                     m + kMarkBottom});
  }
  for (std::size_t i = 0; i < now.cells.size();) {
    if (now.cells[i] == was.cells[i]) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < now.cells.size() && now.cells[j] != was.cells[j]) ++j;
    rects.push_back({l.bar.left + static_cast<int>(i) * kCell, m + kMarkersTop, l.bar.left + static_cast<int>(j) * kCell,
                     m + kMarkersBottom});
    i = j;
  }
  return rects;
}

void catch_up() {
  if (!showing()) return;
  Picture now = picture_now();
  if (!painted_valid || now.width != painted.width || now.height != painted.height ||
      now.cells.size() != painted.cells.size()) {
    platform::invalidate_window(timeline, nullptr, false);
    return;
  }
  const std::vector<platform::PixelRect> rects = differences(painted, now);
  if (!rects.empty()) {
    platform::DrawContext* dc = platform::get_dc(timeline);
    const platform::PixelRect whole = dc->clip;
    for (const platform::PixelRect& r : rects) {
      dc->clip = intersect_rects(whole, {r.left + dc->origin_x, r.top + dc->origin_y, r.right + dc->origin_x,
                                         r.bottom + dc->origin_y});
      if (!dc->clip.empty()) paint(*dc, now);
    }
    platform::release_dc(timeline, dc);
  }
  painted = std::move(now);
}

void show_frame_at(int x) {
  const Layout l = current_layout();
  const std::int64_t frame = frame_at(l, HistoriesFrameSpan(), x);
  // As a step back does: a running animation pauses, so the frame stays shown.
  if (run_control().paused == 0) control_pause();
  HistoriesShowFrame(frame);
  catch_up();
}

// Below the lowest of the view windows and the place a view window takes by default. Where that
// runs off the screen: closer below the views, else below the console where that covers no view,
// else as low as the screen allows.
void place() {
  ensure_layout_units();
  platform::PixelRect views = {default_view_rect.x, default_view_rect.y, default_view_rect.x + default_view_rect.width,
                               default_view_rect.y + default_view_rect.height};
  if (platform::Window* view = platform::find_window("ViewWindow", nullptr)) {
    views = platform::union_rects(views, platform::window_rect(view));
  }
  const int width = default_view_rect.width;
  const int height = 7 * char_height + platform::FRAME_CAPTION + 2 * platform::FRAME_SIZING_BORDER;
  int x = default_view_rect.x, y = views.bottom + 5;
  int screen_width = 0, screen_height = 0;
  if (platform::screen_size(&screen_width, &screen_height) && y + height > screen_height) {
    const platform::PixelRect console =
        console_window() != nullptr ? platform::window_rect(console_window()) : platform::PixelRect{};
    const platform::PixelRect beside = {console.left, console.bottom + 5, console.left + width,
                                        console.bottom + 5 + height};
    y = std::max(0, screen_height - height);
    if (y < views.bottom && !console.empty() && beside.bottom <= screen_height && beside.right <= screen_width &&
        platform::intersect_rects(beside, views).empty()) {
      x = beside.left;
      y = beside.top;
    }
  }
  platform::move_window(timeline, x, y, width, height, false);
}

void make() {
  if (timeline != nullptr && platform::is_window(timeline)) return;
  ensure_layout_units();
  register_timeline_class();
  start_timeline_marks();
  SetHistoryWatcher(timeline_follow);
  set_timeline_marks_watcher(timeline_follow);
  placed = false;
  painted_valid = false;
  follow_posted = false;
  timeline = platform::create_window(TIMELINE_CLASS, TIMELINE_TITLE, kStyle, default_view_rect.x,
                                     default_view_rect.y + default_view_rect.height + 5, default_view_rect.width,
                                     7 * char_height + platform::FRAME_CAPTION + 2 * platform::FRAME_SIZING_BORDER,
                                     nullptr, 0, nullptr);
}

void show() {
  make();
  if (timeline == nullptr) return;
  if (!placed) place();
  placed = true;
  // The timeline does not take the keyboard from whoever has it (a console reading a line).
  platform::Window* focus = platform::focus_window();
  platform::show_window(timeline, platform::ShowCommand::Show);
  if (focus != nullptr && platform::is_window(focus)) platform::set_focus(focus);
}

}  // namespace

void register_timeline_class() {
  platform::WindowClass existing;
  if (platform::get_window_class(TIMELINE_CLASS, &existing)) return;
  platform::WindowClass timeline_class;
  timeline_class.name = TIMELINE_CLASS;
  timeline_class.procedure = timeline_proc;
  timeline_class.background = background_brush;
  timeline_class.cursor = platform::CursorShape::Arrow;
  timeline_class.icon = true;
  platform::register_window_class(timeline_class);
}

void open_timeline_with_views() {
  make();
  open_pending = true;
  // A view that shows already needs no new picture to bring the timeline.
  if (platform::find_window("ViewWindow", nullptr) != nullptr) timeline_follow();
}

void toggle_timeline() {
  open_pending = false;
  if (showing()) {
    platform::show_window(timeline, platform::ShowCommand::Hide);
    return;
  }
  show();
}

platform::Window* timeline_window() { return timeline != nullptr && platform::is_window(timeline) ? timeline : nullptr; }

void timeline_follow() {
  if (follow_posted || timeline_window() == nullptr) return;
  if (!open_pending && !platform::is_visible(timeline)) return;
  follow_posted = platform::post_message(timeline, MSG_TIMELINE_FOLLOW, 0, 0);
}

TimelineBar timeline_bar() { return timeline_window() != nullptr ? current_layout().bar : TimelineBar{}; }

int timeline_frame_x(std::int64_t frame) {
  return timeline_window() != nullptr ? frame_x(current_layout(), HistoriesFrameSpan(), frame) : 0;
}

std::int64_t timeline_frame_at(int x) {
  return timeline_window() != nullptr ? frame_at(current_layout(), HistoriesFrameSpan(), x) : 0;
}

std::string timeline_frame_text() { return timeline_window() != nullptr ? picture_now().frame_text : ""; }

std::string timeline_hover_text() { return timeline_window() != nullptr ? picture_now().hover_text : ""; }

platform::MessageParam timeline_proc(platform::Window* window, unsigned message, platform::MessageParam wparam,
                                     platform::MessageParam lparam) {
  if (window != timeline) return platform::default_window_proc(window, message, wparam, lparam);
  switch (message) {
    case MSG_TIMELINE_FOLLOW:
      follow_posted = false;
      if (open_pending) {
        open_pending = false;
        show();
      }
      catch_up();
      return 0;
    case platform::MSG_PAINT: {
      platform::DrawContext* dc = platform::begin_paint(window);
      painted = picture_now();
      painted_valid = true;
      paint(*dc, painted);
      platform::end_paint(window, dc);
      return 0;
    }
    case platform::MSG_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case platform::MSG_SIZE:
      painted_valid = false;
      platform::invalidate_window(window, nullptr, false);
      return 0;
    case platform::MSG_CLOSE:
      // Closed, it only hides: T shows it again where it was.
      platform::show_window(window, platform::ShowCommand::Hide);
      return 0;
    case platform::MSG_DESTROY:
      timeline = nullptr;
      painted_valid = false;
      dragging = false;
      follow_posted = false;
      open_pending = false;
      return 0;
    case platform::MSG_LBUTTONDOWN: {
      mouse_x = static_cast<int>(static_cast<short>(platform::low_word(lparam)));
      mouse_y = static_cast<int>(static_cast<short>(platform::high_word(lparam)));
      platform::set_focus(window);
      if (in_band(current_layout(), mouse_x, mouse_y)) {
        dragging = true;
        show_frame_at(mouse_x);
      }
      return 0;
    }
    case platform::MSG_MOUSEMOVE:
      mouse_x = static_cast<int>(static_cast<short>(platform::low_word(lparam)));
      mouse_y = static_cast<int>(static_cast<short>(platform::high_word(lparam)));
      if (dragging && (static_cast<unsigned>(wparam) & platform::MOUSE_LEFT) != 0) {
        show_frame_at(mouse_x);
      } else {
        dragging = false;
        catch_up();
      }
      return 0;
    case platform::MSG_LBUTTONUP:
      dragging = false;
      return 0;
    default:
      return platform::default_window_proc(window, message, wparam, lparam);
  }
}
