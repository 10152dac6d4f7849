// Watchers of the events a driver sends. The one event watcher is called after each send,
// whether the event was handled or refused: the run watcher uses it to see that a program only
// waits any more. Dispatch listeners hear each accepted event with its values, just before the
// animator handles it: whoever follows what the run showed when (the timeline) reads them.
#pragma once

#include "framework/events/event_values.h"

using EventWatcher = void (*)();

// One watcher at a time; null removes it.
void set_event_watcher(EventWatcher watcher);

// For the animator: one event was sent.
void event_sent();

// An accepted event as it is dispatched. Everything it points at lives only for the call.
struct DispatchedEvent {
  const char* name = "";       // the registry's copy of the name
  const char* signature = "";  // its letters, "" for an event without values
  const EventValue* values = nullptr;  // one per letter, in the signature's order and types
  int count = 0;
};
using DispatchListener = void (*)(const DispatchedEvent& event);

// Listeners are called in the order they were added; adding one twice adds it once.
void add_dispatch_listener(DispatchListener listener);
void remove_dispatch_listener(DispatchListener listener);
// For the animator: whether anyone listens (so that the values are gathered only then), and
// the call.
bool dispatch_listened();
void event_dispatched(const DispatchedEvent& event);
