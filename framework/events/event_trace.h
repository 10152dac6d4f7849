// The event trace: every registration the registry accepts and every event it dispatches, one
// JSON object per line, in the order they happen, so that another run (or a reader in any
// language) sees exactly what the driver said:
//   {"register":"VISIT","signature":"dd"}        no "signature" for an event without values
//   {"event":"VISIT","values":[3,1],"frame":57}  no "values" when there are none; "frame" is the
//                                                frame the views had reached when it was sent
// A "WAIT" straight after a "WAIT" is not written again: the endless loop a driver ends in
// takes one line.
#pragma once

#include <string>

#include "framework/framework_fwd.h"

struct AlgoEvtDef;

// Starts the trace: path "-" is standard output (each line flushed as it is written, in order
// with the program's other output there); any other path is written under a partial name of its
// own beside it (path.partial-PID) and renamed to path when the program ends, also when SIGINT,
// SIGTERM or SIGHUP ends it (then with 128 + the signal's number), so that no file of that name
// is ever incomplete. A device or a pipe is written where it is; a link, through. False with one
// line in *error when the place cannot be written; when writing fails later, one line of the
// program's says so and the program ends with code 2.
bool start_event_trace(const std::string& path, std::string* error);

bool event_trace_active();

// For the registry: a registration it accepted, and an event it is about to hand to the
// animator (its parameter slots filled as the definition's signature says).
void trace_registration(const char* name, const char* signature);
void trace_event(const AlgoAnimator& animator, const AlgoEvtDef& def);
