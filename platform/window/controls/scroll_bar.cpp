// The horizontal scroll bar control: arrows, trough and thumb that report scroll codes to the
// parent, the keys that do the same when it has the focus, and the range and position the parent
// sets. The bar never moves its own thumb on a scroll code: the parent decides the position.
#include <algorithm>

#include "platform/window/controls/control_state.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/scroll_layout.h"

namespace platform {

namespace {

struct ScrollBarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  bool focused = false;
  ScrollPart held = ScrollPart::None;  // the part the left button went down on
  bool over_held = false;              // the pointer is still over it
  int grab = 0;                        // pointer offset into the thumb while dragging
  int track_pos = 0;                   // the position the dragged thumb shows
  int key_held = 0;                    // a scrolling key that is down (its up ends the scroll)
};

ControlStates<ScrollBarState>& scroll_bars() {
  static ControlStates<ScrollBarState> states;
  return states;
}

ScrollLayout layout_of(const Window* window, const ScrollBarState& state) {
  const PixelRect area = client_rect(window);
  const int shown = state.held == ScrollPart::Thumb ? state.track_pos : state.pos;
  return layout_scroll_bar(area.width(), area.height(), state.min, state.max, shown, 0);
}

void redraw(Window* window) { invalidate_window(window, nullptr, false); }

// The parent may do anything on a scroll code, including destroying the bar; callers touch no
// state after this without finding it again.
void report(Window* window, unsigned code, int position) {
  Window* parent = parent_window(window);
  if (parent == nullptr) return;
  send_message(parent, MSG_HSCROLL, make_param(code, static_cast<unsigned>(position)),
               reinterpret_cast<MessageParam>(window));
}

unsigned code_for(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineBack: return SCROLL_LINE_LEFT;
    case ScrollPart::LineForward: return SCROLL_LINE_RIGHT;
    case ScrollPart::PageBack: return SCROLL_PAGE_LEFT;
    case ScrollPart::PageForward: return SCROLL_PAGE_RIGHT;
    default: return SCROLL_END;
  }
}

// The code a key sends, or -1 for a key the bar does not use.
int code_for_key(MessageParam key) {
  switch (key) {
    case KEY_LEFT: case KEY_UP: return SCROLL_LINE_LEFT;
    case KEY_RIGHT: case KEY_DOWN: return SCROLL_LINE_RIGHT;
    case KEY_PAGE_UP: return SCROLL_PAGE_LEFT;
    case KEY_PAGE_DOWN: return SCROLL_PAGE_RIGHT;
    case KEY_HOME: return SCROLL_LEFT;
    case KEY_END: return SCROLL_RIGHT;
    default: return -1;
  }
}

void paint(Window* window, const ScrollBarState& state) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  const ScrollPart pressed = state.over_held && state.held != ScrollPart::Thumb ? state.held : ScrollPart::None;
  paint_scroll_bar(*dc, client_rect(window), false, layout_of(window, state), pressed, state.focused);
  end_paint(window, dc);
}

void set_range(Window* window, ScrollBarState& state, int min, int max, bool redraw_now) {
  state.min = min;
  state.max = std::max(min, max);  // an inverted range is read as empty
  state.pos = std::clamp(state.pos, state.min, state.max);
  if (redraw_now) redraw(window);
}

int set_pos(Window* window, ScrollBarState& state, int pos, bool redraw_now) {
  const int previous = state.pos;
  state.pos = std::clamp(pos, state.min, state.max);
  if (redraw_now) redraw(window);
  return previous;
}

void on_button_down(Window* window, PixelPoint at) {
  if ((window_style(window) & STYLE_TABSTOP) != 0 && focus_window() != window) set_focus(window);
  ScrollBarState* state = scroll_bars().find(window);
  if (state == nullptr) return;
  const ScrollLayout layout = layout_of(window, *state);
  const ScrollPart part = hit_scroll_bar(layout, at.x);
  if (part == ScrollPart::None) return;
  state->held = part;
  state->over_held = true;
  redraw(window);
  if (part == ScrollPart::Thumb) {
    state->grab = at.x - layout.thumb_start;
    state->track_pos = state->pos;
    return;  // dragging reports as it goes
  }
  report(window, code_for(part), 0);
}

void on_mouse_move(Window* window, ScrollBarState& state, PixelPoint at) {
  if (state.held == ScrollPart::None) return;
  const ScrollLayout layout = layout_of(window, state);
  if (state.held != ScrollPart::Thumb) {
    const bool over = contains(client_rect(window), at) && hit_scroll_bar(layout, at.x) == state.held;
    if (over != state.over_held) {
      state.over_held = over;
      redraw(window);
    }
    return;
  }
  const int pos = scroll_pos_for_thumb(layout, state.min, state.max, at.x - state.grab);
  if (pos == state.track_pos) return;
  state.track_pos = pos;
  redraw(window);
  report(window, SCROLL_THUMB_TRACK, pos);
}

void on_button_up(Window* window, ScrollBarState& state) {
  const ScrollPart held = state.held;
  if (held == ScrollPart::None) return;
  const int final_pos = state.track_pos;
  state.held = ScrollPart::None;
  state.over_held = false;
  redraw(window);
  if (held == ScrollPart::Thumb) {
    report(window, SCROLL_THUMB_POSITION, final_pos);
    if (!is_window(window)) return;
  }
  report(window, SCROLL_END, 0);
}

}  // namespace

MessageParam scroll_bar_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  switch (message) {
    case MSG_CREATE:
      scroll_bars().fresh(window);
      return 0;
    case MSG_DESTROY:
      scroll_bars().forget(window);
      return default_window_proc(window, message, wparam, lparam);
    case MSG_ERASEBKGND:
      return 1;
    case MSG_PAINT:
      paint(window, scroll_bars().get(window));
      return 0;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
      scroll_bars().get(window).focused = message == MSG_SETFOCUS;
      redraw(window);
      return 0;
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
      scroll_bars().get(window);
      on_button_down(window, mouse_point(lparam));
      return 0;
    case MSG_MOUSEMOVE:
      on_mouse_move(window, scroll_bars().get(window), mouse_point(lparam));
      return 0;
    case MSG_LBUTTONUP:
      on_button_up(window, scroll_bars().get(window));
      return 0;
    case MSG_KEYDOWN: {
      const int code = code_for_key(wparam);
      if (code < 0) return 0;
      scroll_bars().get(window).key_held = static_cast<int>(wparam);
      report(window, static_cast<unsigned>(code), 0);
      return 0;
    }
    case MSG_KEYUP: {
      ScrollBarState& state = scroll_bars().get(window);
      if (state.key_held == 0 || state.key_held != wparam) return 0;
      state.key_held = 0;
      report(window, SCROLL_END, 0);
      return 0;
    }
    case SCROLL_SETRANGE:
      set_range(window, scroll_bars().get(window), static_cast<int>(wparam), static_cast<int>(lparam), true);
      return 0;
    case SCROLL_SETPOS:
      return set_pos(window, scroll_bars().get(window), static_cast<int>(wparam), lparam != 0);
    case SCROLL_GETPOS:
      return scroll_bars().get(window).pos;
    default:
      return default_window_proc(window, message, wparam, lparam);
  }
}

// These work on any window whose messages the scroll bar procedure has seen (a subclassed bar
// too); for other windows they do nothing.
void set_scroll_range(Window* scroll_bar, int min, int max, bool redraw_now) {
  if (!is_window(scroll_bar)) return;
  if (ScrollBarState* state = scroll_bars().find(scroll_bar)) set_range(scroll_bar, *state, min, max, redraw_now);
}

int set_scroll_pos(Window* scroll_bar, int pos, bool redraw_now) {
  if (!is_window(scroll_bar)) return 0;
  ScrollBarState* state = scroll_bars().find(scroll_bar);
  return state != nullptr ? set_pos(scroll_bar, *state, pos, redraw_now) : 0;
}

int scroll_pos(const Window* scroll_bar) {
  if (!is_window(scroll_bar)) return 0;
  ScrollBarState* state = scroll_bars().find(scroll_bar);
  return state != nullptr ? state->pos : 0;
}

}  // namespace platform
