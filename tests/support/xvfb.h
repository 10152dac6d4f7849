// A private X server for tests: starts Xvfb on a free display, drives it with xdotool, reads the
// screen back through ImageMagick's import (or xwd and convert) into a platform::Surface.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/raster/surface.h"

namespace xvfb {

// Whether a program can be found on PATH.
bool have_program(const char* name);

struct RunResult {
  int status = -1;  // the exit code; -1 when the program could not run or was killed
  std::string out;  // its standard output
  std::string err;  // its standard error
};

// Runs argv[0] (looked up on PATH) with DISPLAY set to display, waits for it at most timeout_ms
// (then kills it) and returns what it printed.
RunResult run(const std::string& display, const std::vector<std::string>& argv, int timeout_ms = 10000);

// Starts argv[0] without waiting for it (its output goes nowhere); -1 when it cannot start.
pid_t start(const std::string& display, const std::vector<std::string>& argv);
// Waits at most timeout_ms for a started program, killing it after that; its exit code, or -1.
int finish(pid_t pid, int timeout_ms = 10000);

using XWindowId = unsigned long;

class Server {
 public:
  // Starts an Xvfb with one screen of the given size and depth 24, on a display number that
  // the server picks itself (-displayfd), and waits until it accepts clients. See started().
  // Unless told to reset, the server keeps its state when its last client leaves.
  // With an auth_file, the server lets in only clients that show a cookie the file holds.
  enum class Reset { Never, WhenTheLastClientLeaves };
  explicit Server(int width = 1280, int height = 1024, Reset reset = Reset::Never, const std::string& auth_file = "");
  ~Server();  // stops the server
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }  // why it did not start
  const std::string& display() const { return display_; }  // ":N"
  pid_t pid() const { return pid_; }
  void stop();

  // Points this process's DISPLAY at the server (before the first window is made).
  void use_in_this_process() const;

  RunResult run(const std::vector<std::string>& argv, int timeout_ms = 10000) const {
    return xvfb::run(display_, argv, timeout_ms);
  }

  pid_t start(const std::vector<std::string>& argv) const { return xvfb::start(display_, argv); }

  // What the screen shows: the whole root window (window 0) or one window's area.
  std::optional<platform::Surface> screenshot(XWindowId window = 0) const;

  // The first mapped window whose title is exactly title (compared as UTF-8), waiting at most
  // timeout_ms for it to appear. Empty when there is none.
  std::optional<XWindowId> find_window(const std::string& title, int timeout_ms = 3000) const;
  // Likewise for a title matching an extended regular expression (as xdotool reads titles:
  // keep to ASCII, its reading of other characters depends on the locale).
  std::optional<XWindowId> find_window_matching(const std::string& regex, int timeout_ms = 3000) const;

  // The window that holds the keyboard focus (0 for none or the root).
  XWindowId focused_window() const;

  // Input through xdotool. Screen coordinates, or coordinates inside a window.
  bool click(int x, int y, int button = 1) const;
  bool click_in(XWindowId window, int x, int y, int button = 1) const;
  bool type(const std::string& utf8_text) const;
  // Characters that the keyboard map lacks are typed through a key that xdotool maps for a
  // moment only: a client must read them while xdotool runs, so start this one and keep
  // pumping until the text has arrived, then finish() it.
  pid_t start_typing(const std::string& utf8_text, int delay_ms = 40) const;
  bool key(const std::string& key_name) const;  // xdotool key names: Return, BackSpace, ...
  bool resize(XWindowId window, int width, int height) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// Reads a binary PPM (P6, maxval 255 or 65535) into a surface; empty on malformed input.
std::optional<platform::Surface> parse_ppm(const std::string& data);

}  // namespace xvfb
