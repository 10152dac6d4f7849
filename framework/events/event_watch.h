// A watcher of the events a driver sends: called after each send, whether the event was handled
// or refused. The headless run uses it to see that a program only waits any more.
#pragma once

using EventWatcher = void (*)();

// One watcher at a time; null removes it.
void set_event_watcher(EventWatcher watcher);

// For the animator: one event was sent.
void event_sent();
