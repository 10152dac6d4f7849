// Where pixels go and input comes from: one small interface, implemented by the SDL host
// (a real display) and the headless host (no display: tests, renders). The program runs on one,
// chosen at run time among those linked in (host_registry.h).
#pragma once

#include <cstdint>

#include "platform/raster/surface.h"

namespace platform {

using HostWindowId = std::uint32_t;  // 0 is never a window

// The values are fixed, not just distinct: the web host's page side receives events as these
// numbers (its constants are generated from web_host_layout_internal.h, which checks them).
enum class HostEventType : int {
  None = 0,
  MouseDown = 1,     // x, y in client pixels; button 1 left, 2 middle, 3 right; clicks 1 or 2
  MouseUp = 2,
  MouseMove = 3,
  MouseWheel = 4,    // wheel: notches, positive away from the user
  KeyDown = 5,       // key: KEY_ code; character: the character it types (Unicode), 0 if none
  KeyUp = 6,
  Resize = 7,        // width, height: the new client size
  CloseRequest = 8,  // the user asked to close the window (title bar, window manager)
  Expose = 9,        // contents lost; the whole window must be presented again
  FocusGained = 10,
  FocusLost = 11,
  Quit = 12,         // the host itself is going away
};
inline constexpr int kHostEventTypeCount = 13;
static_assert(static_cast<int>(HostEventType::Quit) + 1 == kHostEventTypeCount,
              "kHostEventTypeCount must follow the last HostEventType");

// The mouse pointer over the program's windows.
enum class PointerShape : int { Hidden = 0, Arrow = 1, IBeam = 2 };
inline constexpr int kPointerShapeCount = 3;
static_assert(static_cast<int>(PointerShape::IBeam) + 1 == kPointerShapeCount,
              "kPointerShapeCount must follow the last PointerShape");

struct HostEvent {
  HostEventType type = HostEventType::None;
  HostWindowId window = 0;
  int x = 0, y = 0;
  int button = 0;
  int clicks = 1;
  int wheel = 0;
  int key = 0;
  // Hosts pass on only what the process's text encoding can hold (typable_character).
  char32_t character = 0;
  int width = 0, height = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // x, y: where the window's outer frame goes on the screen; the host window shows the client.
  virtual HostWindowId create_window(const char* title, int x, int y, int client_width,
                                     int client_height, bool resizable) = 0;
  virtual void destroy_window(HostWindowId id) = 0;
  virtual void show_window(HostWindowId id, bool visible) = 0;
  virtual void move_window(HostWindowId id, int x, int y, int client_width, int client_height) = 0;
  virtual void set_title(HostWindowId id, const char* title) = 0;
  virtual void take_keyboard(HostWindowId id) = 0;
  virtual void set_pointer(PointerShape shape) = 0;
  // Shows the given rectangles of the window's back buffer (the whole client area's pixels).
  virtual void present(HostWindowId id, const Surface& back_buffer, const PixelRect* rects,
                       int count) = 0;
  // Told false by a run in which nothing will ever read back what was presented: a host whose
  // windows exist only in memory (the headless one, read back by tests) then keeps no copy of
  // them and presenting costs it nothing. Hosts that show a display ignore it.
  virtual void set_read_back(bool /*wanted*/) {}
  // Next input event; waits at most wait_ms for one when none is pending (0: do not wait).
  virtual bool next_event(HostEvent& out, int wait_ms) = 0;
  // Process time: the SDL host sleeps and reads the monotonic clock; the headless host keeps a
  // virtual clock that sleeping advances, so tests never wait.
  virtual void sleep_ms(int milliseconds) = 0;
  virtual std::uint64_t now_ms() = 0;
  // The same clock in microseconds, which the refresh tick keeps to: a display refresh is no
  // whole number of milliseconds. A host whose clock has only milliseconds keeps the default.
  virtual std::uint64_t now_us() { return now_ms() * 1000; }
  // One refresh of the display the windows are on, in microseconds: how often presenting is
  // worth it, and so how long a program with nothing to do may wait for input.
  virtual int refresh_interval_us() { return 1000000 / 60; }
  // How large the screens are, in client pixels, so that a window can be placed where it fits;
  // false where there is no screen to fit (the headless host, the page, which lays out its
  // windows itself).
  virtual bool screen_size(int* width, int* height) {
    (void)width;
    (void)height;
    return false;
  }
};

// The host this program runs on: the one chosen in the registry, else the most preferred one
// linked in. Fixed from the first call on.
Host& host();

}  // namespace platform
