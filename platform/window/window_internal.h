// The window system's shared state: what a Window is, the process-wide tables, and the helpers
// that the window system's own files use on each other. Not for use outside platform/window.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/host/host.h"
#include "platform/raster/draw_context.h"
#include "platform/raster/pixel_region.h"
#include "platform/window/window.h"

namespace platform {

// What a top-level window collects between two presents: the back-buffer pixels drawing
// touched, merged so that a frame is shown in a few host copies.
class DamageList final : public DamageSink {
 public:
  explicit DamageList(const Surface* bounds) : bounds_(bounds) {}
  void damaged(const PixelRect& surface_rect) override;
  const PixelRegion& region() const { return region_; }
  void clear() { region_.clear(); }

 private:
  // A rectangle is folded into one it costs at most this many extra pixels to join; past
  // kMaxRects the whole damage is presented as its box.
  static constexpr std::int64_t kMergeSlack = 64;
  static constexpr std::size_t kMaxRects = 16;
  const Surface* bounds_;
  PixelRegion region_;
};

class Window {
 public:
  WindowClass window_class;
  WindowProc procedure = nullptr;
  std::string text;
  unsigned style = 0;
  // As given: the outer frame for top-level windows, the parent-client rectangle for children.
  int x = 0, y = 0, width = 0, height = 0;
  int client_width = 0;
  int client_height = 0;
  Window* parent = nullptr;
  std::vector<Window*> children;  // bottom to top: later children are drawn over earlier ones
  int control_id = 0;
  void* create_param = nullptr;
  MessageParam user_data = 0;
  bool visible = false;      // its own flag; it shows only when its ancestors do too
  bool alive = true;
  bool destroying = false;
  bool size_sent = false;    // the first size message goes out when it first becomes visible
  PixelRect invalid{};       // client coordinates; empty when valid
  bool erase_pending = false;

  // Top-level windows only.
  HostWindowId host_id = 0;  // made when the window is first shown
  std::unique_ptr<Surface> back_buffer;
  std::unique_ptr<DamageList> damage;
  bool present_all = false;  // the host must be given the whole window at the next present
};

namespace window_detail {

// A drawing context handed out by get_dc or begin_paint; owned here so that a context whose
// window died stays safe to draw with (it draws nothing) until it is released.
struct HeldContext {
  DrawContext dc;
  Window* window = nullptr;
  bool follows_window = true;  // get_dc contexts track moves, resizes and visibility
};

struct State {
  bool builtins_registered = false;
  std::vector<WindowClass> classes;
  std::deque<std::unique_ptr<Window>> windows;  // never freed before reset, so handles stay unique
  std::unordered_set<const Window*> live;
  std::vector<Window*> top_levels;  // creation order
  std::deque<Message> queue;
  bool quit_posted = false;
  int quit_code = 0;
  Window* focus = nullptr;
  bool focus_announced = false;  // the focus window has been sent its set-focus message
  Window* active = nullptr;   // the top-level window holding the focus
  Window* capture = nullptr;  // receives the mouse between a press and its release
  Window* hover = nullptr;    // the window the pointer was last over (for cursor requests)
  unsigned buttons_held = 0;  // MOUSE_ bits
  std::list<HeldContext> contexts;
  CursorShape cursor = CursorShape::Arrow;
  std::uint64_t refresh_due_us = 0;  // when the next display refresh is due, on the host's clock
};

State& state();
void ensure_builtin_classes();

// Null unless the pointer names a live window.
Window* live_window(const Window* window);

// Geometry in the top-level window's client pixels (the back buffer's coordinates).
PixelPoint client_origin_in_top(const Window* window);
// The part of the window's client area that drawing may touch: within every ancestor's client
// area, empty when the window or an ancestor is hidden.
PixelRect visible_client_in_top(const Window* window);
bool is_showing(const Window* window);  // visible together with all its ancestors
// The host changed a top-level window's client size: follow it and tell the window.
void resize_top_level_from_host(Window* window, int client_width, int client_height);

// Painting helpers (painting.cpp).
void invalidate_client(Window* window, const PixelRect& client, bool erase);
void refresh_held_contexts();
void forget_contexts_of(Window* window);
void present_damage();
Window* next_window_to_paint();
void erase_background(Window* window, DrawContext& dc);

// Focus helpers (focus.cpp).
void focus_forget(Window* dying);
void activate_from_click(Window* target);
void activate_from_host(Window* top);  // the host moved the keyboard here itself

// Host input (message_loop.cpp).
void handle_host_event(const HostEvent& event);

}  // namespace window_detail
}  // namespace platform
