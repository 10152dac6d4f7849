// A built Lumeq program run as a user runs it on the tests' private X server: standard input from
// a file, its windows found by title and driven with xdotool, its output kept for checks, and the
// process always ended when the run object goes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/surface.h"
#include "tests/support/xvfb.h"

namespace e2e {

// The test binary's one X server, started on first use and stopped at exit.
xvfb::Server& server();

// Whether the tools the tests drive the display with are installed.
bool have_display_tools();

// LUMEQ_BINARY_DIR/bin/<name>.
std::string binary(const char* name);

// Writes bytes to a fresh file under the temporary directory and returns its path.
std::string write_temp_file(const std::string& bytes);

// Where a window is on the screen and how large its client area is.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<Geometry> window_geometry(xvfb::XWindowId window, const xvfb::Server& on = server());

// What a launcher may hand a program as its standard streams.
enum class StandardStreams {
  Files,            // input from the input file, output and error to files read by out() and err()
  InputClosed,      // descriptor 0 closed; output and error to files
  OutputsClosed,    // descriptors 1 and 2 closed; input from the input file
  OutputsToNobody,  // 1 and 2 are a pipe whose reading end is closed: every write fails
};

// How a run starts beyond its program and its input.
struct RunSettings {
  std::vector<std::string> args;                // after the program's name
  std::optional<std::string> display = "";      // the X display, "" for the tests' own; none: no DISPLAY
  StandardStreams streams = StandardStreams::Files;
};

class ProgramRun {
 public:
  // Starts the program with standard input from input_path ("" for /dev/null) on the tests'
  // X server; its standard output and error go to files read by out() and err().
  ProgramRun(const std::string& program_path, const std::string& input_path);
  // The same with arguments, and with no display at all (no DISPLAY variable) when display is
  // false; on another X server than the tests' one when on says so.
  ProgramRun(const std::string& program_path, const std::string& input_path, const std::vector<std::string>& args,
             bool display, const xvfb::Server& on = server());
  ProgramRun(const std::string& program_path, const std::string& input_path, const RunSettings& settings);
  ~ProgramRun();  // kills the program if it still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  // The exit code once the program has ended by itself within timeout_ms; -1 when it was ended
  // by a signal; empty when it still runs (it is left running).
  std::optional<int> wait_exit(int timeout_ms);
  // The signal that ended the program, 0 if none did (or it has not ended).
  int end_signal() const { return end_signal_; }
  bool running();
  // User plus system CPU time so far, in clock ticks.
  long cpu_ticks() const;
  // What one of the program's descriptors is open on ("/dev/null", "socket:[...]"), or "".
  std::string descriptor_target(int fd) const;
  // Peak resident memory so far in KiB (VmHWM), or -1.
  long peak_memory_kib() const;
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exit_code_ = -1;
  int end_signal_ = 0;
  std::string out_path_, err_path_;
};

// Screenshots of one window until done(shot) holds; the last shot, or empty after timeout_ms.
std::optional<platform::Surface> shoot_until(xvfb::XWindowId window,
                                             const std::function<bool(const platform::Surface&)>& done,
                                             int timeout_ms);

// Screenshots until two in a row are equal: what the window holds once it has stopped changing.
std::optional<platform::Surface> settled_shot(xvfb::XWindowId window, int timeout_ms = 5000);

// Saves a shot beside the build for a look after a failure; returns the path.
std::string keep_shot(const platform::Surface& shot, const std::string& name);

}  // namespace e2e
