// Following a whole run from outside the program, for a host that shows its end (the web page):
// start it without a click, and learn when the algorithm is done and its last frame is on the
// screen.
#pragma once

// start_at_once: resume run control with the program's first event, as a click on Start would.
// when_done (may be null): called once, when the program has entered its endless "WAIT" and the
// windows have been brought up to date once there, so what the host shows is the final picture.
void watch_run(bool start_at_once, void (*when_done)());
