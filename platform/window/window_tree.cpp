// The tree of windows: creation, destruction, showing, moving, and each window's own data.
#include <algorithm>
#include <cstring>

#include "platform/window/window_internal.h"

namespace platform {
namespace window_detail {
namespace {

// Sizes travel in 16-bit message words; anything larger would wrap there.
constexpr int kMaxClientSide = 32767;

// A window smaller than its own frame gets a client side of 0, not a negative one: 20 pixels high
// with a caption and fixed border leaves 20 - 26 = -6, which becomes 0.
int clamp_side(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxClientSide)); }

// Positions and far edges of windows stay within +-2^30, so that adding a client size or a
// border to one still fits an int.
int clamp_window_coordinate(std::int64_t v) {
  // The parameter is 64 bits wide so that callers can add two ints first and clamp the sum; added
  // as ints they could overflow before getting here.
  return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30));
}

// Derives the client size from the outer size and style, so it has to run again after either
// changes. A top-level window of 200 x 100 with a sizing border and a caption gets 200 - 8 = 192
// by 100 - 8 - 20 = 72.
void compute_client_size(Window* w) {
  std::int64_t cw = w->width, ch = w->height;
  if (w->style & STYLE_CHILD) {
    if (w->style & STYLE_BORDER) {
      cw -= 2 * CHILD_BORDER;
      ch -= 2 * CHILD_BORDER;
    }
  } else {
    const int border = (w->style & STYLE_SIZEBORDER) ? FRAME_SIZING_BORDER : FRAME_FIXED_BORDER;
    cw -= 2 * border;
    ch -= 2 * border + ((w->style & STYLE_CAPTION) ? FRAME_CAPTION : 0);
  }
  w->client_width = clamp_side(cw);
  w->client_height = clamp_side(ch);
}

void send_size(Window* w) {
  // Set before sending: a procedure that shows or moves its window while handling the size would
  // otherwise be sent the same first size again. The procedure may also destroy the window, so
  // callers check that it is alive afterwards.
  w->size_sent = true;
  send_message(w, MSG_SIZE, 0, make_param(w->client_width, w->client_height));
}

void ensure_host_window(Window* w) {
  if (w->host_id != 0) return;
  // The host gets the outer position but the client size; the nominal frame is not passed on.
  w->host_id = host().create_window(w->text.c_str(), w->x, w->y, w->client_width,
                                    w->client_height, (w->style & STYLE_SIZEBORDER) != 0);
}

// The rectangle a child covers in its parent's client area, as the parent must repaint it.
PixelRect child_outer_in_parent(const Window* w) {
  return {w->x, w->y, clamp_window_coordinate(std::int64_t{w->x} + w->width),
          clamp_window_coordinate(std::int64_t{w->y} + w->height)};
}

// Walks up from the focus, so it is true for the focus window itself and for each of its
// ancestors.
bool focus_within(const Window* w) {
  for (const Window* f = state().focus; f != nullptr; f = f->parent) {
    if (f == w) return true;
  }
  return false;
}

// Makes a window visible (and, the first time, tells it its size) without activating it.
void reveal(Window* w) {
  w->visible = true;
  if (!w->size_sent) send_size(w);
  // The size handler may have destroyed the window. Reading the flag still works because the
  // Window object stays in the state's table until a reset.
  if (!w->alive) return;
  if (w->parent == nullptr) {
    ensure_host_window(w);
    host().show_window(w->host_id, true);
    // Hiding drops the collected damage, so a window shown again has to be presented whole.
    w->present_all = true;
  }
  invalidate_client(w, client_rect(w), true);
  refresh_held_contexts();
}

// Showing a top-level window brings it to the front of the user's attention: it becomes the
// active window, as on the classic desktop, and its procedure places the focus inside it.
void activate_shown(Window* w) {
  // Without this test, showing a window that already holds the focus would take it away from the
  // control inside that has it.
  if (!focus_within(w)) set_focus(w);
}

void conceal(Window* w) {
  w->visible = false;
  State& s = state();
  // The capture may be held by a descendant, so its whole parent chain is searched; otherwise a
  // hidden control would go on receiving the mouse.
  for (Window* c = s.capture; c != nullptr; c = c->parent) {
    if (c == w) {
      s.capture = nullptr;
      break;
    }
  }
  if (w->parent == nullptr) {
    if (w->host_id != 0) host().show_window(w->host_id, false);
    w->damage->clear();
  } else {
    invalidate_client(w->parent, child_outer_in_parent(w), true);
  }
  refresh_held_contexts();
  // The keyboard cannot stay with a window nobody sees.
  if (focus_within(w)) set_focus(nullptr);
}

}  // namespace

// The pointer is only looked up, not dereferenced, so a handle to a destroyed window may be passed
// in. The public functions here rely on this to turn stale handles into harmless defaults.
Window* live_window(const Window* window) {
  if (window == nullptr) return nullptr;
  const State& s = state();
  if (s.live.count(window) == 0) return nullptr;
  return const_cast<Window*>(window);
}

bool is_showing(const Window* window) {
  for (const Window* w = window; w != nullptr; w = w->parent) {
    if (!w->visible) return false;
  }
  return window != nullptr;
}

// Adds up offsets until it reaches the top-level window, whose own x and y are a host position and
// do not count. A bordered child at (10, 20) inside a borderless child at (5, 5) has its origin at
// (16, 26).
PixelPoint client_origin_in_top(const Window* window) {
  std::int64_t x = 0, y = 0;
  for (const Window* w = window; w != nullptr && w->parent != nullptr; w = w->parent) {
    const int border = (w->style & STYLE_BORDER) ? CHILD_BORDER : 0;
    x += std::int64_t{w->x} + border;
    y += std::int64_t{w->y} + border;
  }
  return {clamp_window_coordinate(x), clamp_window_coordinate(y)};
}

PixelRect visible_client_in_top(const Window* window) {
  if (!is_showing(window)) return {};
  const PixelPoint o = client_origin_in_top(window);
  PixelRect r{o.x, o.y, clamp_window_coordinate(std::int64_t{o.x} + window->client_width),
              clamp_window_coordinate(std::int64_t{o.y} + window->client_height)};
  for (const Window* a = window->parent; a != nullptr; a = a->parent) {
    const PixelPoint ao = client_origin_in_top(a);
    const PixelRect ac{ao.x, ao.y, clamp_window_coordinate(std::int64_t{ao.x} + a->client_width),
                       clamp_window_coordinate(std::int64_t{ao.y} + a->client_height)};
    // Each ancestor can cut off more: a child spanning 90 to 140 in a client area 100 wide keeps
    // only 90 to 100.
    r = intersect_rects(r, ac);
  }
  return r;
}

void resize_top_level_from_host(Window* w, int client_width, int client_height) {
  const int old_cw = w->client_width, old_ch = w->client_height;
  const int border = (w->style & STYLE_SIZEBORDER) ? FRAME_SIZING_BORDER : FRAME_FIXED_BORDER;
  const int caption = (w->style & STYLE_CAPTION) ? FRAME_CAPTION : 0;
  // Adds the frame back so that compute_client_size arrives at the host's size again: 300 x 200
  // with a sizing border and caption is stored as 308 x 228.
  w->width = clamp_side(client_width) + 2 * border;
  w->height = clamp_side(client_height) + 2 * border + caption;
  compute_client_size(w);
  if (w->client_width == old_cw && w->client_height == old_ch) return;
  // The buffer is resized before the contexts are refreshed and the size is sent, since the
  // procedure may draw while handling that message.
  w->back_buffer->resize(w->client_width, w->client_height);
  w->damage->clear();
  w->present_all = true;
  refresh_held_contexts();
  send_size(w);
  if (live_window(w)) invalidate_client(w, client_rect(w), true);
}

}  // namespace window_detail

using namespace window_detail;

Window* create_window(const char* class_name, const char* title, unsigned style, int x, int y,
                      int width, int height, Window* parent, int control_id, void* create_param) {
  if (class_name == nullptr) return nullptr;
  WindowClass window_class;
  if (!get_window_class(class_name, &window_class)) return nullptr;
  const bool child = (style & STYLE_CHILD) != 0;
  if (child) {
    parent = live_window(parent);
    // A parent being destroyed walks a copy of its child list, so a child added now would be
    // missed and outlive it.
    if (parent == nullptr || parent->destroying) return nullptr;
  } else {
    parent = nullptr;  // an owner is not a parent: the window stays top-level
  }

  State& s = state();
  s.windows.push_back(std::make_unique<Window>());
  Window* w = s.windows.back().get();
  w->window_class = window_class;
  w->procedure = window_class.procedure;
  w->text = title != nullptr ? title : "";
  // The visible flag alone records visibility; window_style adds the bit back when asked.
  w->style = style & ~static_cast<unsigned>(STYLE_VISIBLE);
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->parent = parent;
  w->control_id = control_id;
  w->create_param = create_param;
  compute_client_size(w);
  if (child) {
    parent->children.push_back(w);
  } else {
    w->back_buffer = std::make_unique<Surface>(w->client_width, w->client_height);
    w->damage = std::make_unique<DamageList>(w->back_buffer.get());
    s.top_levels.push_back(w);
  }
  // Must come before MSG_CREATE, or calls the procedure makes on its new window would treat it as
  // dead.
  s.live.insert(w);

  // Lives on this stack frame, so the procedure must not keep the pointer. The title is passed as
  // given and may be null, although the stored text is then empty.
  const CreateInfo info{create_param, class_name, title, style, x, y, width, height, parent, control_id};
  const MessageParam result =
      send_message(w, MSG_CREATE, 0, reinterpret_cast<MessageParam>(&info));
  if (!w->alive) return nullptr;
  if (result == -1) {
    // A refused window still goes through full destruction, so its procedure gets MSG_DESTROY
    // after returning -1.
    destroy_window(w);
    return nullptr;
  }
  if (style & STYLE_VISIBLE) {
    reveal(w);
    if (w->alive && w->parent == nullptr) activate_shown(w);
    if (!w->alive) return nullptr;
  }
  return w;
}

bool destroy_window(Window* window) {
  Window* w = live_window(window);
  if (w == nullptr || w->destroying) return false;
  // Set first, so that a nested call for the same window from its procedure returns false instead
  // of recursing.
  w->destroying = true;
  const bool was_showing = is_showing(w);
  // A copy, because each destroyed child removes itself from the original list.
  const std::vector<Window*> children = w->children;
  for (Window* c : children) destroy_window(c);
  // The window is still live here, so its procedure can use its text, user data and parent; its
  // children are already gone.
  send_message(w, MSG_DESTROY, 0, 0);

  State& s = state();
  focus_forget(w);
  // Messages still queued for the window go with it, so none is later dispatched to a dead window.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                               [&](const Message& m) { return m.window == w; }),
                s.queue.end());
  forget_contexts_of(w);
  if (w->parent != nullptr) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    if (was_showing) invalidate_client(w->parent, child_outer_in_parent(w), true);
  } else {
    s.top_levels.erase(std::remove(s.top_levels.begin(), s.top_levels.end(), w), s.top_levels.end());
    if (w->host_id != 0) host().destroy_window(w->host_id);
    w->host_id = 0;
    // The damage list points at the back buffer, so it is released first.
    w->damage.reset();
    w->back_buffer.reset();
  }
  w->children.clear();
  w->alive = false;
  w->visible = false;
  s.live.erase(w);
  refresh_held_contexts();
  return true;
}

bool is_window(const Window* window) { return live_window(window) != nullptr; }

bool show_window(Window* window, ShowCommand command) {
  Window* w = live_window(window);
  if (w == nullptr) return false;
  const bool was_visible = w->visible;
  if (command == ShowCommand::Hide) {
    if (was_visible) conceal(w);
    return was_visible;
  }
  if (!was_visible) reveal(w);
  // Runs for a window that was already visible too, so showing it again activates it. Children are
  // never activated here.
  if (w->alive && w->parent == nullptr) activate_shown(w);
  return was_visible;
}

bool is_visible(const Window* window) {
  const Window* w = live_window(window);
  // Asks about the ancestors as well, unlike the result of show_window, which is the window's own
  // flag.
  return w != nullptr && is_showing(w);
}

bool move_window(Window* window, int x, int y, int width, int height, bool repaint) {
  Window* w = live_window(window);
  if (w == nullptr) return false;
  // Taken before the fields are overwritten, since the parent must repaint the place the child
  // leaves.
  const PixelRect old_outer = child_outer_in_parent(w);
  const int old_cw = w->client_width, old_ch = w->client_height;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  compute_client_size(w);
  const bool resized = w->client_width != old_cw || w->client_height != old_ch;
  if (w->parent == nullptr) {
    if (w->host_id != 0) host().move_window(w->host_id, x, y, w->client_width, w->client_height);
    if (resized) {
      w->back_buffer->resize(w->client_width, w->client_height);
      w->damage->clear();
      w->present_all = true;
    }
  }
  refresh_held_contexts();
  // A window not yet told its size gets the message even if this move leaves the size unchanged,
  // and even while hidden.
  if (resized || !w->size_sent) send_size(w);
  if (!w->alive) return true;
  // Top-level classes redraw on every size change; children only when the caller asks.
  if ((w->parent == nullptr && resized) || repaint) {
    invalidate_client(w, client_rect(w), true);
    if (w->parent != nullptr && w->parent->visible) invalidate_client(w->parent, old_outer, true);
  }
  return true;
}

PixelRect client_rect(const Window* window) {
  const Window* w = live_window(window);
  if (w == nullptr) return {};
  return {0, 0, w->client_width, w->client_height};
}

bool screen_size(int* width, int* height) { return host().screen_size(width, height); }

PixelRect window_rect(const Window* window) {
  const Window* w = live_window(window);
  if (w == nullptr) return {};
  return child_outer_in_parent(w);
}

void set_window_text(Window* window, const char* text) {
  if (live_window(window) == nullptr) return;
  // The change goes through the window's procedure, whereas window_text reads the stored field
  // directly.
  send_message(window, MSG_SETTEXT, 0, reinterpret_cast<MessageParam>(text != nullptr ? text : ""));
}

std::string window_text(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->text : std::string();
}

MessageParam set_user_data(Window* window, MessageParam value) {
  Window* w = live_window(window);
  if (w == nullptr) return 0;
  const MessageParam old = w->user_data;
  w->user_data = value;
  return old;
}

MessageParam user_data(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->user_data : 0;
}

Window* parent_window(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->parent : nullptr;
}

Window* top_level_of(Window* window) {
  Window* w = live_window(window);
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w;
}

int control_id(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->control_id : 0;
}

unsigned window_style(const Window* window) {
  const Window* w = live_window(window);
  if (w == nullptr) return 0;
  return w->visible ? (w->style | STYLE_VISIBLE) : w->style;
}

const std::string& window_class_name(const Window* window) {
  // The function returns a reference, so a dead window needs an empty string that outlives the
  // call.
  static const std::string none;
  const Window* w = live_window(window);
  return w != nullptr ? w->window_class.name : none;
}

WindowProc window_procedure(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->procedure : nullptr;
}

Window* find_window(const char* class_name, const char* title) {
  // Searches in creation order, hidden windows included, and the first match wins; with both
  // arguments null that is the oldest top-level window.
  for (Window* w : state().top_levels) {
    if (class_name != nullptr && w->window_class.name != class_name) continue;
    if (title != nullptr && w->text != title) continue;
    return w;
  }
  return nullptr;
}

}  // namespace platform
