// The one event watcher and the list of dispatch listeners.
#include "framework/events/event_watch.h"

#include <algorithm>
#include <vector>

namespace {

EventWatcher watcher = nullptr;

std::vector<DispatchListener>& listeners() {
  // Never destroyed: listeners may be taken off by destructors of statics that run at exit.
  static auto* list = new std::vector<DispatchListener>;
  return *list;
}

int notifying = 0;  // nesting depth of event_dispatched

}  // namespace

void set_event_watcher(EventWatcher w) { watcher = w; }

void event_sent() {
  if (watcher != nullptr) watcher();
}

void add_dispatch_listener(DispatchListener listener) {
  std::vector<DispatchListener>& list = listeners();
  if (notifying == 0) std::erase(list, nullptr);
  if (listener != nullptr && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void remove_dispatch_listener(DispatchListener listener) {
  std::vector<DispatchListener>& list = listeners();
  // Nulled, not erased, while a dispatch walks the list; the nulls go once none does.
  std::replace(list.begin(), list.end(), listener, static_cast<DispatchListener>(nullptr));
  if (notifying == 0) std::erase(list, nullptr);
}

bool dispatch_listened() { return !listeners().empty(); }

void event_dispatched(const DispatchedEvent& event) {
  std::vector<DispatchListener>& list = listeners();
  ++notifying;
  // By index, over the listeners there were when it began: one added meanwhile hears from the
  // next event on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    if (list[i] != nullptr) list[i](event);
  }
  if (--notifying == 0) std::erase(list, nullptr);
}
