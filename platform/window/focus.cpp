// The keyboard focus: one focused window, the active top-level window that holds it, and the
// activation that a click or the host's focus change brings.
#include "platform/window/window_internal.h"

namespace platform {
namespace window_detail {
namespace {

bool within(const Window* w, const Window* ancestor) {
  for (; w != nullptr; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace

void focus_forget(Window* dying) {
  State& s = state();
  if (s.focus == dying) s.focus = nullptr;
  if (s.active == dying) s.active = nullptr;
  if (s.capture == dying) s.capture = nullptr;
  if (s.hover == dying) s.hover = nullptr;
}

void activate_from_click(Window* target) {
  Window* top = top_level_of(target);
  if (top == nullptr || within(state().focus, top)) return;
  // The top-level window's procedure decides where the focus goes inside it.
  set_focus(top);
}

void activate_from_host(Window* top) {
  if (top == nullptr || within(state().focus, top)) return;
  // The host has given this window the keyboard already. Marking it active first keeps
  // set_focus from handing the keyboard back to the host: doing so would raise a fresh focus
  // event, and with a stale one of another window still in flight the two windows would take
  // the keyboard from each other for ever.
  state().active = top;
  set_focus(top);
}

}  // namespace window_detail

using namespace window_detail;

Window* set_focus(Window* window) {
  State& s = state();
  Window* w = nullptr;
  if (window != nullptr) {
    w = live_window(window);
    if (w == nullptr || w->destroying) return nullptr;
  }
  Window* old = s.focus;
  if (old == w) return old;
  const bool old_announced = s.focus_announced;
  s.focus = w;
  s.focus_announced = false;
  // A window that was about to get the focus but never heard so is not told it lost it.
  if (old != nullptr && old_announced) send_message(old, MSG_KILLFOCUS, reinterpret_cast<MessageParam>(w), 0);
  // A kill-focus handler may have sent the focus elsewhere (the console keeps it during a
  // read); that later choice stands.
  if (s.focus != w) return old;
  if (w != nullptr) {
    Window* top = top_level_of(w);
    if (s.active != top) {
      s.active = top;
      if (top->host_id != 0) host().take_keyboard(top->host_id);
    }
    s.focus_announced = true;
    send_message(w, MSG_SETFOCUS, reinterpret_cast<MessageParam>(old), 0);
  }
  return old;
}

Window* focus_window() { return live_window(state().focus); }

}  // namespace platform
