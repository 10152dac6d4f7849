// The one event watcher.
#include "framework/events/event_watch.h"

namespace {

EventWatcher watcher = nullptr;

}  // namespace

void set_event_watcher(EventWatcher w) { watcher = w; }

void event_sent() {
  if (watcher != nullptr) watcher();
}
