// The web host: every top-level window is a canvas in the page, presented with putImageData of
// the dirty rectangles; input comes from the page's events; every wait yields to the browser.
#include "platform/host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/host/host_registry.h"
#include "platform/host/web/web_host_layout_internal.h"
#include "platform/text/text_encoding.h"
#include "platform/window/window.h"
#include "platform/window/window_host_internal.h"

// The page's side, in web_host.js.
extern "C" {
void lumeq_web_create_window(std::uint32_t id, const char* title, int x, int y, int client_width,
                             int client_height, int frame_border, int caption, int resizable);
void lumeq_web_destroy_window(std::uint32_t id);
void lumeq_web_show_window(std::uint32_t id, int visible);
void lumeq_web_move_window(std::uint32_t id, int x, int y, int client_width, int client_height);
void lumeq_web_set_title(std::uint32_t id, const char* title);
void lumeq_web_take_keyboard(std::uint32_t id);
void lumeq_web_set_pointer(int shape);
void lumeq_web_present(std::uint32_t id, const std::uint32_t* rgba, int width, int height,
                       const int* rects, int count);
int lumeq_web_take_event(int* fields);
void lumeq_web_wait_for_event(int milliseconds);
char* lumeq_web_page_input();
int lumeq_web_page_flag(const char* name);
void lumeq_web_publish_picture(std::uint32_t id, int left, int top, int width, int height);
}

namespace platform {
namespace {

// Presents come at the ticks of the message loop's refresh clock (a 60 Hz display's, the host's
// default refresh_interval_us), which keeps to its grid however late a timer fires; the host
// adds no pacing of its own, which, counted from each late present, would lose a frame in ten.
// Timers, not animation frames: the page then runs the same under a browser's virtual time,
// where animation frames never come.
// A program that never waits (a run with its view hidden draws nothing) still gives the browser
// a turn this often, so the page keeps responding.
constexpr double kLongestTurnMs = 50.0;

using web::kButton;
using web::kCharacter;
using web::kClicks;
using web::kFieldCount;
using web::kHeight;
using web::kKey;
using web::kType;
using web::kWheel;
using web::kWidth;
using web::kWindow;
using web::kX;
using web::kY;

struct WebWindow {
  std::vector<std::uint32_t> rgba;  // the presented pixels with an opaque alpha, as canvases want
  int width = 0, height = 0;
  bool visible = false;
};

class WebHost final : public Host {
 public:
  HostWindowId create_window(const char* title, int x, int y, int client_width, int client_height,
                             bool resizable) override {
    const HostWindowId id = next_id_++;
    windows_[id];
    // The page draws the same nominal frame the window system sizes windows with, so the
    // canvases sit where the desktop's client areas do.
    lumeq_web_create_window(id, title != nullptr ? title : "", x, y, side(client_width),
                            side(client_height), resizable ? FRAME_SIZING_BORDER : FRAME_FIXED_BORDER,
                            FRAME_CAPTION, resizable ? 1 : 0);
    return id;
  }
  void destroy_window(HostWindowId id) override {
    if (windows_.erase(id) == 0) return;
    lumeq_web_destroy_window(id);
  }
  void show_window(HostWindowId id, bool visible) override {
    WebWindow* w = find(id);
    if (w == nullptr || w->visible == visible) return;
    w->visible = visible;
    lumeq_web_show_window(id, visible ? 1 : 0);
  }
  void move_window(HostWindowId id, int x, int y, int client_width, int client_height) override {
    if (find(id) != nullptr) lumeq_web_move_window(id, x, y, side(client_width), side(client_height));
  }
  void set_title(HostWindowId id, const char* title) override {
    if (find(id) != nullptr) lumeq_web_set_title(id, title != nullptr ? title : "");
  }
  void take_keyboard(HostWindowId id) override {
    if (find(id) != nullptr) lumeq_web_take_keyboard(id);
  }
  void set_pointer(PointerShape shape) override {
    lumeq_web_set_pointer(static_cast<int>(shape));
  }

  void present(HostWindowId id, const Surface& back_buffer, const PixelRect* rects, int count) override {
    WebWindow* w = find(id);
    if (w == nullptr || !w->visible || rects == nullptr || count <= 0) return;
    const int width = back_buffer.width(), height = back_buffer.height();
    if (width <= 0 || height <= 0) return;
    const bool resized = width != w->width || height != w->height;
    if (resized) {
      // A canvas given a new size starts blank: it gets the whole picture.
      w->width = width;
      w->height = height;
      w->rgba.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    }
    const PixelRect all = back_buffer.bounds();
    rect_fields_.clear();
    for (int i = 0; i < (resized ? 1 : count); ++i) {
      const PixelRect r = intersect_rects(resized ? all : rects[i], all);
      if (r.empty()) continue;
      for (int y = r.top; y < r.bottom; ++y) {
        const ColorValue* src = back_buffer.row(y) + r.left;
        std::uint32_t* dst = w->rgba.data() + static_cast<std::size_t>(y) * width + r.left;
        // The layout already is the canvas's byte order (red first); only alpha is missing.
        for (int x = 0; x < r.width(); ++x) dst[x] = src[x] | 0xFF000000u;
      }
      rect_fields_.insert(rect_fields_.end(), {r.left, r.top, r.width(), r.height()});
    }
    if (rect_fields_.empty()) return;
    lumeq_web_present(id, w->rgba.data(), width, height, rect_fields_.data(),
                      static_cast<int>(rect_fields_.size() / 4));
  }

  bool next_event(HostEvent& out, int wait_ms) override {
    if (take(out)) return true;
    if (wait_ms > 0) {
      wait(wait_ms);
    } else if (emscripten_get_now() - last_turn_ > kLongestTurnMs) {
      wait(0);
    }
    return take(out);
  }

  void sleep_ms(int milliseconds) override {
    if (milliseconds <= 0) return;
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    last_turn_ = emscripten_get_now();
  }
  std::uint64_t now_ms() override { return static_cast<std::uint64_t>(emscripten_get_now()); }
  std::uint64_t now_us() override { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0); }

 private:
  static int side(int v) { return std::clamp(v, 1, kMaxSurfaceSide); }

  WebWindow* find(HostWindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  // Gives the browser its turn: returns after the time, or sooner when page input arrives.
  void wait(int milliseconds) {
    lumeq_web_wait_for_event(std::max(milliseconds, 0));
    last_turn_ = emscripten_get_now();
  }

  bool take(HostEvent& out) {
    int f[kFieldCount] = {};
    while (lumeq_web_take_event(f) != 0) {
      HostEvent e;
      e.type = static_cast<HostEventType>(f[kType]);
      e.window = static_cast<HostWindowId>(f[kWindow]);
      // Events for a window already gone are dropped, as the desktop's are.
      if (e.window != 0 && find(e.window) == nullptr) continue;
      e.x = f[kX];
      e.y = f[kY];
      e.button = f[kButton];
      e.clicks = f[kClicks];
      e.wheel = f[kWheel];
      e.key = f[kKey];
      e.character = typable_character(static_cast<char32_t>(f[kCharacter])) ? static_cast<char32_t>(f[kCharacter]) : 0;
      e.width = f[kWidth];
      e.height = f[kHeight];
      out = e;
      return true;
    }
    return false;
  }

  std::map<HostWindowId, WebWindow> windows_;
  std::vector<int> rect_fields_;
  HostWindowId next_id_ = 1;
  double last_turn_ = 0;
};

WebHost& the_web_host() {
  // Never destroyed: static objects' destructors may still present.
  static WebHost* const the_host = new WebHost;
  return *the_host;
}

}  // namespace

Host& web_host_instance() { return the_web_host(); }

namespace web {

std::string page_input() {
  char* text = lumeq_web_page_input();
  if (text == nullptr) return {};
  std::string out(text);
  std::free(text);
  return out;
}

bool page_flag(const char* name) { return name != nullptr && lumeq_web_page_flag(name) != 0; }

void publish_picture(const Window* top_level, const PixelRect& area) {
  const HostWindowId window = host_window_of(top_level);
  if (area.empty() || window == 0) return;
  lumeq_web_publish_picture(window, area.left, area.top, area.width(), area.height());
}

}  // namespace web
}  // namespace platform
