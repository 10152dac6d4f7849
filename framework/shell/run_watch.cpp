// The run's end: events counted since the last frame shown.
#include "framework/shell/run_watch.h"

#include <span>

#include "framework/core/frame_observers.h"
#include "framework/core/view.h"
#include "framework/events/event_watch.h"

namespace {

int events_without_frame = 0;
void (*done_callback)() = nullptr;

class FrameCounter final : public FrameObserver {
 public:
  void FramePresented(View& view, std::span<const platform::PixelRect>, const platform::Surface&) override {
    // A repaint of a frame shown before (an expose, a step back) is no sign of life.
    if (view.PresentingFrame() != NOT_A_FRAME) events_without_frame = 0;
  }
};

void on_event() {
  if (done_callback == nullptr || ++events_without_frame < RUN_IDLE_EVENTS) return;
  void (*callback)() = done_callback;
  done_callback = nullptr;
  callback();
}

}  // namespace

void watch_run_end(void (*when_done)()) {
  static FrameCounter counter;
  static bool observing = false;
  if (!observing) {
    AddFrameObserver(&counter);
    observing = true;
  }
  events_without_frame = 0;
  done_callback = when_done;
  set_event_watcher(when_done != nullptr ? on_event : nullptr);
}
