// The window system's answers to the hosts' test and tool code.
#include "platform/window/window_host_internal.h"

#include "platform/window/window_internal.h"

namespace platform {

using namespace window_detail;

HostWindowId host_window_of(const Window* window) {
  Window* top = top_level_of(live_window(window));
  return top != nullptr ? top->host_id : 0;
}

bool to_top_level_client(const Window* window, int x, int y, PixelPoint* out) {
  const Window* w = live_window(window);
  if (w == nullptr || out == nullptr) return false;
  const PixelPoint origin = client_origin_in_top(w);
  *out = {origin.x + x, origin.y + y};
  return true;
}

const Surface* back_buffer_of(const Window* window) {
  Window* top = top_level_of(live_window(window));
  return top != nullptr ? top->back_buffer.get() : nullptr;
}

void reset_window_system() {
  State& s = state();
  while (!s.top_levels.empty()) {
    Window* top = s.top_levels.back();
    if (!destroy_window(top)) {
      // Already being destroyed further up the stack: take it off the list all the same.
      s.top_levels.pop_back();
    }
  }
  s.queue.clear();
  s.quit_posted = false;
  s.quit_code = 0;
  s.focus = s.active = s.capture = s.hover = nullptr;
  s.buttons_held = 0;
  s.focus_announced = false;
  s.refresh_due_us = 0;
  // Handles stay unique while their shells exist; free them only when no destruction is still
  // running further up the stack.
  bool busy = false;
  for (const auto& w : s.windows) busy = busy || (w->alive && w->destroying);
  if (!busy) {
    s.live.clear();
    s.windows.clear();
  }
  set_cursor(CursorShape::Arrow);
}

}  // namespace platform
