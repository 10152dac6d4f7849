// Test helpers for the search drivers: an animator that writes every event it receives to
// standard error, and a runner that types a graph into the console and runs a driver in a death
// test, so that the endless "WAIT" loop can be observed and ended.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/events/algo_animator.h"
#include "framework/shell/print.h"
#include "platform/window/window.h"
#include "tests/support/console_text.h"

namespace graph_test {

// Writes every event as one line ("VISIT 2 3") and ends the process with exit code 0 when the
// event stop_at has arrived stop_count times.
class Recorder : public AlgoAnimator {
 public:
  Recorder(const char* stop_at, int stop_count) : stop_at_(stop_at), stop_count_(stop_count) {}
  int HandleAlgoEvt() override {
    const std::string name = eventName;
    std::string line = name;
    char value[64];
    auto ints = [&](int n) {
      for (int i = 0; i < n; ++i) {
        std::snprintf(value, sizeof value, " %d", intParams[i]);
        line += value;
      }
    };
    if (name == "INIT") {
      line += std::string(" ") + stringParams[0];
    } else if (name == "VERTEX") {
      std::snprintf(value, sizeof value, " %d %g %g", intParams[0], doubleParams[0], doubleParams[1]);
      line += value;
    } else if (name == "EDGE") {
      ints(3);
    } else if (name == "NEW_COMP" || name == "VISIT") {
      ints(2);
    } else if (name == "BACKTRACK" || name == "DONE") {
      ints(1);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (name == stop_at_ && ++seen_ == stop_count_) {
      std::fprintf(stderr, "STOP\n");
      std::fflush(stderr);
      std::exit(0);  // runs the atexit handler that shows the console
    }
    return 1;
  }

 private:
  std::string stop_at_;
  int stop_count_;
  int seen_ = 0;
};

using console_test::console_text;


// Types input into a fresh console and hands a Recorder to the driver. At exit the console's
// text follows "CONSOLE" on standard error, ended by "END".
[[noreturn]] inline void run_recorded(void (*driver)(AlgoAnimator&), const std::string& input,
                                      const char* stop_at = "WAIT", int stop_count = 3) {
  // Opened first, so that the window system is set up before the handler is registered and is
  // still there when the handler runs at exit.
  console_open(0, 0, 500, 400);
  std::atexit([] {
    std::fprintf(stderr, "CONSOLE\n%s\nEND\n", console_text().c_str());
    std::fflush(stderr);
  });
  console_set_input_text(input.c_str());
  static Recorder* recorder = nullptr;
  recorder = new Recorder(stop_at, stop_count);
  driver(*recorder);
  std::abort();  // the drivers never return
}

inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace graph_test
