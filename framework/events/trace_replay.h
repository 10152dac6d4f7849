// Replay: a driver of the framework's own that makes each registration and send of a trace on
// the program's animator, in order, as the program's driver would have made them, and then waits
// as a driver's endless "WAIT" loop does. The program's views and animator work as always; its
// driver never runs (no prompt is printed, no line read).
#pragma once

#include <string>

#include "framework/events/trace_file.h"
#include "framework/framework_fwd.h"

// Takes the trace (read with read_trace) and arms the replay: it starts at the program's first
// registration or send, on that animator. A program with more than one animator gets one line
// saying so and ends with exit code 2.
void replay_trace(Trace trace);

// The replay itself, on animator; never returns.
[[noreturn]] void run_replay(AlgoAnimator& animator, const Trace& trace);
