// The headless host's test API: inject input at window coordinates, read back what was
// presented, count presents, and run code whenever the program goes idle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host.h"
#include "platform/raster/surface.h"
#include "platform/window/window.h"

namespace platform::headless {

// Mouse input at (x, y) in the given window's client coordinates (any window: the point is
// converted to its top-level window's client pixels). Button 1 left, 2 middle, 3 right.
void press(Window* window, int x, int y, int button = 1);
void release(Window* window, int x, int y, int button = 1);
void click(Window* window, int x, int y, int button = 1);  // press, then release
void move(Window* window, int x, int y);
void wheel(Window* window, int x, int y, int notches);  // positive: away from the user

// Keyboard input goes to the host window that last took the keyboard.
// Each character (a byte, or a UTF-8 sequence when the process reads UTF-8) becomes a key down
// carrying it and a key up; '\n' and '\r' are Enter (13), '\b' is Backspace (8).
void type_text(const std::string& text);
void key_down(int key);  // KEY_ code; Enter, Backspace and Space carry their characters
void key_up(int key);
void press_key(int key);  // key_down then key_up

// Window-manager requests for a top-level window (given by any of its windows).
void request_close(Window* window);
void resize(Window* window, int client_width, int client_height);
void expose(Window* window);
// The user (or the window manager) moved the keyboard to this window's top-level window.
void focus_gained(Window* window);
int keyboard_takes();  // how often the window system asked the host for the keyboard
PointerShape pointer_shape();  // what the host was last told to show for the mouse pointer

// What the host shows for the window's top-level window: only what was presented, so drawing
// that was never presented is not there. An empty surface before the window was first shown,
// and while the host is told no one reads it back (Host::set_read_back; reset() undoes that).
Surface pixels(const Window* window);
bool write_png(const Window* window, const std::string& path);

struct HostWindowState {
  bool exists = false;
  std::string title;
  int x = 0, y = 0;  // the outer position the window system asked for
  int client_width = 0, client_height = 0;
  bool visible = false;
  bool resizable = false;
};
HostWindowState host_window_state(const Window* window);
bool has_keyboard(const Window* window);  // its top-level's host window took the keyboard last

int presented_frames(const Window* window);  // present calls for the window's host window
int presented_frames_total();
std::int64_t presented_pixels_total();  // pixels in all presented rectangles

// Called whenever a peek finds neither messages nor host input, before it gives up; the hook may
// inject input (the peek then returns it) or end the run. Not called again while it runs.
void set_idle_hook(std::function<void()> hook);
int idle_calls();

// Runs the message loop (peek, translate, dispatch) until a peek comes back empty; returns how
// many messages it handled. At most max_messages, so that a window that never validates cannot
// make a test hang.
int run_pending(int max_messages = 100000);

std::uint64_t clock_ms();  // the virtual clock: only sleeping and idle waits move it
std::uint64_t clock_us();  // the same clock in microseconds

// From now on every wait for input that runs its whole time ends this many microseconds (0 to
// 999) before it, as a real host's can: one whose clock counts whole milliseconds ends a wait
// begun within a millisecond up to a millisecond early. reset() sets it back to 0.
void end_waits_early(int microseconds);

// Destroys all windows, clears the message queue, pending input, counters and the idle hook.
void reset();

}  // namespace platform::headless
