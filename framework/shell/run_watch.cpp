// Watching a run through the algorithm events: the first one starts it, the second "WAIT" ends it.
#include "framework/shell/run_watch.h"

#include <cstring>

#include "framework/events/algo_animator.h"
#include "framework/shell/run_control.h"

namespace {

bool start_pending = false;
void (*done_callback)() = nullptr;
int waits = 0;

void watch_event(const char* name) {
  if (start_pending) {
    start_pending = false;
    control_resume();
  }
  // "WAIT" is sent for ever once the algorithm is done, and each one handles the windows'
  // messages: by the second, the last frame has been presented.
  if (done_callback != nullptr && std::strcmp(name, "WAIT") == 0 && ++waits == 2) {
    void (*callback)() = done_callback;
    done_callback = nullptr;
    callback();
  }
}

}  // namespace

void watch_run(bool start_at_once, void (*when_done)()) {
  start_pending = start_at_once;
  done_callback = when_done;
  waits = 0;
  set_algo_event_watcher(start_at_once || when_done != nullptr ? watch_event : nullptr);
}
