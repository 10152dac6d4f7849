// The headless host: in-memory host windows, injected input, a virtual clock that never sleeps.
#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/host/host.h"
#include "platform/host/host_registry.h"
#include "platform/raster/png_io.h"
#include "platform/text/text_encoding.h"
#include "platform/window/window_host_internal.h"

namespace platform {
namespace {

// What the host keeps for one window: the attributes that host_window_state hands out, and a
// private copy of the pixels that present calls delivered. The copy starts at 0 by 0 and takes its
// size from the back buffer at the first present that is read back, not from the client size in
// state.
struct HeadlessWindow {
  headless::HostWindowState state;
  Surface screen{0, 0};
  bool refill = false;  // the next present gives the whole back buffer, not just its rectangles
  int frames = 0;
};

class HeadlessHost final : public Host {
 public:
  // Ids count up from 1 and are not given out twice, which leaves 0 free to mean no window here
  // and in keyboard_. The new window stays hidden until show_window, as state.visible starts
  // false.
  HostWindowId create_window(const char* title, int x, int y, int client_width, int client_height,
                             bool resizable) override {
    const HostWindowId id = next_id_++;
    HeadlessWindow& w = windows_[id];
    w.state.exists = true;
    w.state.title = title != nullptr ? title : "";
    w.state.x = x;
    w.state.y = y;
    w.state.client_width = client_width;
    w.state.client_height = client_height;
    w.state.resizable = resizable;
    return id;
  }
  void destroy_window(HostWindowId id) override {
    windows_.erase(id);
    if (keyboard_ == id) keyboard_ = 0;
  }
  void show_window(HostWindowId id, bool visible) override {
    if (HeadlessWindow* w = find(id)) w->state.visible = visible;
  }
  void move_window(HostWindowId id, int x, int y, int client_width, int client_height) override {
    if (HeadlessWindow* w = find(id)) {
      w->state.x = x;
      w->state.y = y;
      w->state.client_width = client_width;
      w->state.client_height = client_height;
    }
  }
  void set_title(HostWindowId id, const char* title) override {
    if (HeadlessWindow* w = find(id)) w->state.title = title != nullptr ? title : "";
  }
  // The counter rises even for an unknown id, so it counts requests, not changes of holder.
  // give_keyboard moves the keyboard without counting.
  void take_keyboard(HostWindowId id) override {
    if (find(id) != nullptr) keyboard_ = id;
    ++keyboard_takes_;
  }
  void set_pointer(PointerShape shape) override { pointer_ = shape; }
  void present(HostWindowId id, const Surface& back_buffer, const PixelRect* rects, int count) override {
    HeadlessWindow* w = find(id);
    if (w == nullptr) return;
    // With nobody to read the pixels back, counting the present is all there is to do.
    if (read_back_ && (w->screen.width() != back_buffer.width() || w->screen.height() != back_buffer.height())) {
      w->screen.resize(back_buffer.width(), back_buffer.height());
    }
    if (read_back_ && w->refill) {
      // Read back again after a time without: the back buffer as it is now presented is all
      // there is to go on.
      w->screen = back_buffer;
      w->refill = false;
    }
    // A null rects still counts as a presented frame below, but adds no pixels.
    for (int i = 0; i < count && rects != nullptr; ++i) {
      const PixelRect& r = rects[i];
      if (read_back_) {
        copy_surface_area(w->screen, r.left, r.top, r.width(), r.height(), back_buffer, r.left, r.top,
                          w->screen.bounds());
      }
      // Only the part inside the back buffer counts: a rectangle 10 wide with 4 columns beyond the
      // right edge adds 6 per row. Overlapping rectangles are counted once each, so shared pixels
      // add up twice.
      const PixelRect shown = intersect_rects(r, back_buffer.bounds());
      pixels_ += static_cast<std::int64_t>(shown.width()) * shown.height();
    }
    ++w->frames;
    ++frames_;
  }
  // Repeating the current setting returns early, so it does not throw away the pixels kept so far.
  // A real change empties each screen, and turning reading on also makes the next present of each
  // window copy its whole back buffer.
  void set_read_back(bool wanted) override {
    if (wanted == read_back_) return;
    read_back_ = wanted;
    // What was kept would go stale from the next present on: better none than a wrong one.
    for (auto& [id, w] : windows_) {
      w.screen = Surface(0, 0);
      w.refill = wanted;
    }
  }
  // Hands out injected events in the order they came. With an empty queue and a positive wait, the
  // idle hook gets one chance to inject something; if it does, that event is returned and this
  // call adds no waiting time. Otherwise the clock jumps over the wait and the call returns false.
  // With wait_ms at 0 neither the hook nor the clock is touched.
  bool next_event(HostEvent& out, int wait_ms) override {
    if (pending_.empty() && wait_ms > 0) {
      ++idle_calls_;
      if (idle_hook_ && !in_hook_) {
        // A hook that handles messages itself can come back into this function. The flag keeps
        // that inner wait from calling the hook again without end, though it still counts as an
        // idle call and can move the clock.
        in_hook_ = true;
        // A copy: the hook may replace itself.
        const std::function<void()> hook = idle_hook_;
        hook();
        in_hook_ = false;
      }
      // A wait of 5 ms with a shortfall of 300 moves the clock by 5 * 1000 - 300 = 4700
      // microseconds. The shortfall is at most 999 and the wait at least 1 ms, so the unsigned
      // subtraction cannot wrap and time always advances.
      if (pending_.empty()) clock_us_ += static_cast<std::uint64_t>(wait_ms) * 1000 - wait_shortfall_us_;
    }
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
  }
  void sleep_ms(int milliseconds) override {
    if (milliseconds > 0) clock_us_ += static_cast<std::uint64_t>(milliseconds) * 1000;
  }
  // Rounds down: at 4700 microseconds this still says 4.
  std::uint64_t now_ms() override { return clock_us_ / 1000; }
  std::uint64_t now_us() override { return clock_us_; }

  HeadlessWindow* find(HostWindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }
  void inject(const HostEvent& e) { pending_.push_back(e); }
  HostWindowId keyboard() const { return keyboard_; }
  int keyboard_takes() const { return keyboard_takes_; }
  PointerShape pointer() const { return pointer_; }
  void give_keyboard(HostWindowId id) { keyboard_ = id; }

  // The clock and the next id run on, so a test should compare times with a reading of its own
  // rather than with zero.
  void clear_test_state() {
    pending_.clear();
    idle_hook_ = nullptr;
    idle_calls_ = 0;
    frames_ = 0;
    pixels_ = 0;
    wait_shortfall_us_ = 0;
    read_back_ = true;
  }

  // Public because the functions of the headless namespace below read and set these directly.
  std::function<void()> idle_hook_;
  int idle_calls_ = 0;
  int frames_ = 0;
  std::int64_t pixels_ = 0;
  std::uint64_t wait_shortfall_us_ = 0;

 private:
  std::map<HostWindowId, HeadlessWindow> windows_;
  std::deque<HostEvent> pending_;
  HostWindowId next_id_ = 1;
  HostWindowId keyboard_ = 0;
  int keyboard_takes_ = 0;
  PointerShape pointer_ = PointerShape::Arrow;
  std::uint64_t clock_us_ = 0;
  bool in_hook_ = false;
  bool read_back_ = true;
};

HeadlessHost& the_headless_host() {
  // Never destroyed, like the window system: static objects' destructors may still present.
  static HeadlessHost* the_host = new HeadlessHost;
  return *the_host;
}

}  // namespace

Host& headless_host_instance() { return the_headless_host(); }

namespace headless {
namespace {

// The event goes to the top-level window's host window, so the point is converted first; when the
// conversion fails, nothing is injected.
void mouse_event(HostEventType type, Window* window, int x, int y, int button, int wheel_notches) {
  PixelPoint at;
  if (!to_top_level_client(window, x, y, &at)) return;
  HostEvent e;
  e.type = type;
  e.window = host_window_of(window);
  e.x = at.x;
  e.y = at.y;
  e.button = button;
  e.wheel = wheel_notches;
  the_headless_host().inject(e);
}

// Other keys give 0, so key_down on a letter sends no character; type_text is the way to enter
// text.
unsigned char character_of_key(int key) {
  switch (key) {
    case KEY_RETURN: return 13;
    case KEY_BACKSPACE: return 8;
    case KEY_SPACE: return ' ';
    default: return 0;
  }
}

// Both cases of a letter share one key: 'a' gives 97 - 97 + 65 = 65, the code of 'A'. The case
// survives only in the event's character.
int key_of_character(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  if (c == ' ') return KEY_SPACE;
  return KEY_OTHER;
}

// The receiver is fixed when the event is injected, so moving the keyboard later does not redirect
// keys already queued. With no holder the event is still queued, for window 0.
void key_event(HostEventType type, int key, char32_t character) {
  HostEvent e;
  e.type = type;
  e.window = the_headless_host().keyboard();
  e.key = key;
  e.character = character;
  the_headless_host().inject(e);
}

void window_event(HostEventType type, Window* window, int width = 0, int height = 0) {
  HostEvent e;
  e.type = type;
  e.window = host_window_of(window);
  e.width = width;
  e.height = height;
  if (e.window != 0) the_headless_host().inject(e);
}

}  // namespace

void press(Window* window, int x, int y, int button) {
  mouse_event(HostEventType::MouseDown, window, x, y, button, 0);
}
void release(Window* window, int x, int y, int button) {
  mouse_event(HostEventType::MouseUp, window, x, y, button, 0);
}
void click(Window* window, int x, int y, int button) {
  press(window, x, y, button);
  release(window, x, y, button);
}
void move(Window* window, int x, int y) { mouse_event(HostEventType::MouseMove, window, x, y, 0, 0); }
void wheel(Window* window, int x, int y, int notches) {
  mouse_event(HostEventType::MouseWheel, window, x, y, 0, notches);
}

// Each character queues a key down and a key up, so "A\n" makes four events. Line ends are not
// paired up: "\r\n" is two presses of Enter.
void type_text(const std::string& text) {
  CharacterReader characters(text.data(), static_cast<int>(text.size()));
  for (char32_t c = 0; characters.next(&c);) {
    int key = key_of_character(c);
    char32_t character = c;
    if (c == '\n' || c == '\r') {
      key = KEY_RETURN;
      character = 13;
    } else if (c == '\b') {
      key = KEY_BACKSPACE;
    }
    key_event(HostEventType::KeyDown, key, character);
    key_event(HostEventType::KeyUp, key, character);
  }
}

void key_down(int key) { key_event(HostEventType::KeyDown, key, character_of_key(key)); }
void key_up(int key) { key_event(HostEventType::KeyUp, key, character_of_key(key)); }
void press_key(int key) {
  key_down(key);
  key_up(key);
}

void request_close(Window* window) { window_event(HostEventType::CloseRequest, window); }
// Only queues the request. The size in host_window_state changes when move_window is called, not
// here.
void resize(Window* window, int client_width, int client_height) {
  window_event(HostEventType::Resize, window, client_width, client_height);
}
void expose(Window* window) { window_event(HostEventType::Expose, window); }
// The keyboard moves before the event is queued, so keys injected right after this call already go
// to the new window.
void focus_gained(Window* window) {
  the_headless_host().give_keyboard(host_window_of(window));
  window_event(HostEventType::FocusGained, window);
}
int keyboard_takes() { return the_headless_host().keyboard_takes(); }

PointerShape pointer_shape() { return the_headless_host().pointer(); }

// Returns a copy, which later presents do not change.
Surface pixels(const Window* window) {
  if (const HeadlessWindow* w = the_headless_host().find(host_window_of(window))) return w->screen;
  return Surface(0, 0);
}

bool write_png(const Window* window, const std::string& path) {
  return platform::write_png(path, pixels(window));
}

HostWindowState host_window_state(const Window* window) {
  if (const HeadlessWindow* w = the_headless_host().find(host_window_of(window))) return w->state;
  return {};
}

bool has_keyboard(const Window* window) {
  const HostWindowId id = host_window_of(window);
  // Without the test for 0, a window without a host window would seem to hold the keyboard
  // whenever nobody does.
  return id != 0 && id == the_headless_host().keyboard();
}

int presented_frames(const Window* window) {
  if (const HeadlessWindow* w = the_headless_host().find(host_window_of(window))) return w->frames;
  return 0;
}
int presented_frames_total() { return the_headless_host().frames_; }
std::int64_t presented_pixels_total() { return the_headless_host().pixels_; }

void set_idle_hook(std::function<void()> hook) { the_headless_host().idle_hook_ = std::move(hook); }
int idle_calls() { return the_headless_host().idle_calls_; }

int run_pending(int max_messages) {
  int handled = 0;
  Message m;
  // The limit is tested before the peek, so no message is taken from the queue and then left
  // undelivered.
  while (handled < max_messages && peek_message(&m)) {
    translate_message(m);
    dispatch_message(m);
    ++handled;
  }
  return handled;
}

std::uint64_t clock_ms() { return the_headless_host().now_ms(); }
std::uint64_t clock_us() { return the_headless_host().now_us(); }

void end_waits_early(int microseconds) {
  // The clamp upholds the range that next_event's subtraction relies on.
  the_headless_host().wait_shortfall_us_ = static_cast<std::uint64_t>(std::clamp(microseconds, 0, 999));
}

// The first clearing drops the idle hook and queued input before the windows are torn down, so
// neither can act on the teardown; the second removes whatever the teardown itself counted or
// queued.
void reset() {
  the_headless_host().clear_test_state();
  reset_window_system();
  the_headless_host().clear_test_state();
}

}  // namespace headless
}  // namespace platform
