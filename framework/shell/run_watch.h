// Watching a run for its end, the one rule for every host that needs it (the headless run exits
// there, the web page shows its final picture there): the program only waits any more once it
// has sent RUN_IDLE_EVENTS events in a row, handled or refused, with no frame shown among them.
// That is its endless "WAIT" loop, or any other loop that shows nothing; a frame on the way
// starts the count again.
#pragma once

inline constexpr int RUN_IDLE_EVENTS = 1000;

// when_done is called once, at the end so defined; null stops watching.
void watch_run_end(void (*when_done)());
