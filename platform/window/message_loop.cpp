// Messages: send, post, peek (with presenting and host input), translate, dispatch, and the
// conversion of host input into window messages (hit testing, capture, activation).
#include <algorithm>

#include "platform/process/termination_signals.h"
#include "platform/window/window_internal.h"

namespace platform {
namespace window_detail {
namespace {

// The refresh clock. Presenting and waiting for input both keep to a clock that ticks once a
// display refresh: what was drawn is presented at a tick (all windows together), and a peek that
// finds nothing to do waits for host input until the next tick. A program polling in a loop
// then wakes once a refresh (each empty wake-up costs about 0.1 ms of CPU under SDL, so an idle
// program stays under 1% of a core), and an animation that polls once a frame is shown at the
// refresh: the frame's own work counts towards the wait instead of coming on top of it. A tick
// that is overdue (a frame took longer than a refresh) is taken at once and the clock starts
// again from it. Host input ends a wait at once, so clicks and keys are not delayed by it.
// The clock counts microseconds: a refresh is no whole number of milliseconds.
std::uint64_t refresh_interval_us() {
  return static_cast<std::uint64_t>(std::max(host().refresh_interval_us(), 1000));
}

std::uint64_t now_us() { return host().now_us(); }

// Whether the next tick has come; if so the clock moves on to the one after it.
bool take_refresh_tick() {
  State& s = state();
  const std::uint64_t interval = refresh_interval_us();
  const std::uint64_t now = now_us();
  if (s.refresh_due_us == 0) s.refresh_due_us = now + interval;  // the first tick is a refresh away
  if (now < s.refresh_due_us) return false;
  s.refresh_due_us = now >= s.refresh_due_us + interval ? now + interval : s.refresh_due_us + interval;
  return true;
}

// Whole milliseconds until the next tick, rounded up (at least 1 while it has not come): a wait
// that ends before the tick is simply waited on.
int ms_until_refresh_tick() {
  const std::uint64_t now = now_us();
  const std::uint64_t due = state().refresh_due_us;
  return due > now ? static_cast<int>((due - now + 999) / 1000) : 0;
}

Window* top_for_host(HostWindowId id) {
  if (id == 0) return nullptr;
  for (Window* top : state().top_levels) {
    if (top->host_id == id) return top;
  }
  return nullptr;
}

// The deepest showing, enabled window under a point given in w's client coordinates.
Window* hit_test(Window* w, int x, int y) {
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = *it;
    if (!c->visible) continue;
    const std::int64_t cx = x, cy = y;
    if (cx < c->x || cy < c->y || cx >= std::int64_t{c->x} + c->width || cy >= std::int64_t{c->y} + c->height) {
      continue;
    }
    if (c->style & STYLE_DISABLED) return nullptr;
    const int border = (c->style & STYLE_BORDER) ? CHILD_BORDER : 0;
    return hit_test(c, x - c->x - border, y - c->y - border);
  }
  return w;
}

MessageParam position_param(int x, int y) {
  return make_param(static_cast<unsigned>(x) & 0xFFFFu, static_cast<unsigned>(y) & 0xFFFFu);
}

unsigned button_bit(int button) {
  switch (button) {
    case 1: return MOUSE_LEFT;
    case 2: return MOUSE_MIDDLE;
    case 3: return MOUSE_RIGHT;
    default: return 0;
  }
}

unsigned button_message(int button, bool down) {
  switch (button) {
    case 2: return down ? MSG_MBUTTONDOWN : MSG_MBUTTONUP;
    case 3: return down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP;
    default: return down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP;
  }
}

void queue(Window* w, unsigned id, MessageParam wparam, MessageParam lparam) {
  state().queue.push_back({w, id, wparam, lparam});
}

void handle_mouse(const HostEvent& event, Window* top) {
  State& s = state();
  if (s.capture != nullptr && live_window(s.capture) == nullptr) s.capture = nullptr;
  Window* target = s.capture;
  if (target == nullptr) {
    if (top == nullptr || !top->visible) return;
    target = hit_test(top, event.x, event.y);
    if (target == nullptr) return;
  }
  const PixelPoint origin = client_origin_in_top(target);
  const MessageParam where = position_param(event.x - origin.x, event.y - origin.y);

  switch (event.type) {
    case HostEventType::MouseDown: {
      if (s.capture == nullptr) {
        send_message(target, MSG_MOUSEACTIVATE, reinterpret_cast<MessageParam>(top_level_of(target)), 0);
        if (!live_window(target)) return;
        activate_from_click(target);
        if (!live_window(target)) return;
        s.capture = target;
      }
      state().buttons_held |= button_bit(event.button);
      queue(target, button_message(event.button, true), state().buttons_held, where);
      break;
    }
    case HostEventType::MouseUp:
      state().buttons_held &= ~button_bit(event.button);
      if (state().buttons_held == 0) s.capture = nullptr;
      queue(target, button_message(event.button, false), state().buttons_held, where);
      break;
    case HostEventType::MouseMove:
      if (s.capture == nullptr) {
        s.hover = target;
        send_message(target, MSG_SETCURSOR, reinterpret_cast<MessageParam>(target), 0);
        if (!live_window(target)) return;
      }
      queue(target, MSG_MOUSEMOVE, state().buttons_held, where);
      break;
    case HostEventType::MouseWheel: {
      const int delta = std::clamp(event.wheel, -273, 273) * 120;  // stays within 16 signed bits
      queue(target, MSG_MOUSEWHEEL, make_param(state().buttons_held, static_cast<unsigned>(delta) & 0xFFFFu), where);
      break;
    }
    default:
      break;
  }
}

void handle_key(const HostEvent& event, Window* top) {
  Window* target = live_window(state().focus);
  if (target == nullptr) target = top;
  if (target == nullptr) return;
  queue(target, event.type == HostEventType::KeyDown ? MSG_KEYDOWN : MSG_KEYUP, event.key, event.character);
}

bool take_queued(Message* out) {
  State& s = state();
  while (!s.queue.empty()) {
    const Message m = s.queue.front();
    s.queue.pop_front();
    if (m.window != nullptr && live_window(m.window) == nullptr) continue;
    *out = m;
    return true;
  }
  if (s.quit_posted) {
    s.quit_posted = false;
    *out = {nullptr, MSG_QUIT, s.quit_code, 0};
    return true;
  }
  if (Window* w = next_window_to_paint()) {
    *out = {w, MSG_PAINT, 0, 0};
    return true;
  }
  return false;
}

void drain_host_input() {
  HostEvent event;
  while (host().next_event(event, 0)) handle_host_event(event);
}

}  // namespace

void handle_host_event(const HostEvent& event) {
  Window* top = top_for_host(event.window);
  switch (event.type) {
    case HostEventType::MouseDown:
    case HostEventType::MouseUp:
    case HostEventType::MouseMove:
    case HostEventType::MouseWheel:
      handle_mouse(event, top);
      break;
    case HostEventType::KeyDown:
    case HostEventType::KeyUp:
      handle_key(event, top);
      break;
    case HostEventType::Resize:
      if (top != nullptr) resize_top_level_from_host(top, event.width, event.height);
      break;
    case HostEventType::CloseRequest:
      if (top != nullptr) queue(top, MSG_CLOSE, 0, 0);
      break;
    case HostEventType::Expose:
      if (top != nullptr) top->present_all = true;
      break;
    case HostEventType::FocusGained:
      if (top != nullptr && top->visible) activate_from_host(top);
      break;
    case HostEventType::Quit:
      post_quit_message(0);
      break;
    case HostEventType::FocusLost:
    case HostEventType::None:
      // Losing the keyboard to another program changes nothing inside: the focus is kept
      // for when the user comes back.
      break;
  }
}

}  // namespace window_detail

using namespace window_detail;

MessageParam send_message(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  Window* w = live_window(window);
  if (w == nullptr) return 0;
  return call_window_proc(w->procedure, w, message, wparam, lparam);
}

bool post_message(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  if (window != nullptr && live_window(window) == nullptr) return false;
  state().queue.push_back({window, message, wparam, lparam});
  return true;
}

void post_quit_message(int exit_code) {
  state().quit_posted = true;
  state().quit_code = exit_code;
}

namespace {

bool peek(Message* out, bool may_wait) {
  Message scratch;
  if (out == nullptr) out = &scratch;
  // A noted signal is acted on here, between messages, where ending is safe.
  act_on_termination_signal();
  // Input first: an expose or a resize it brings is then presented in this same peek.
  drain_host_input();
  if (take_refresh_tick()) present_damage();
  if (take_queued(out)) return true;
  if (!may_wait) return false;
  // Waiting, a peek comes back empty only once the tick has come and what was drawn is
  // presented: otherwise the frame the caller draws next would go to the screen in one present
  // with this one. A wait can end before the tick without any input (a host clock that counts
  // whole milliseconds from a moment within one, an event that brings no message): it is waited
  // on again for what is left.
  for (;;) {
    HostEvent event;
    if (host().next_event(event, ms_until_refresh_tick())) {
      handle_host_event(event);
      drain_host_input();
    }
    if (take_refresh_tick()) {
      present_damage();
      return take_queued(out);
    }
    if (take_queued(out)) return true;
  }
}

}  // namespace

bool peek_message(Message* out) { return peek(out, true); }

bool peek_message_now(Message* out) { return peek(out, false); }

bool translate_message(const Message& message) {
  if (message.id != MSG_KEYDOWN || live_window(message.window) == nullptr) return false;
  MessageParam character = message.lparam;  // the character the key types, if any
  if (character == 0 && message.wparam == KEY_RETURN) character = 13;
  if (character == 0 && message.wparam == KEY_BACKSPACE) character = 8;
  if (character == 0) return false;
  // Straight after its key press, before any later input, as if typed there.
  state().queue.push_front({message.window, MSG_CHAR, character, 1});
  return true;
}

MessageParam dispatch_message(const Message& message) {
  if (message.window == nullptr) return 0;
  return send_message(message.window, message.id, message.wparam, message.lparam);
}

MessageParam call_window_proc(WindowProc procedure, Window* window, unsigned message,
                              MessageParam wparam, MessageParam lparam) {
  if (procedure == nullptr) return default_window_proc(window, message, wparam, lparam);
  return procedure(window, message, wparam, lparam);
}

}  // namespace platform
