// Replaying a trace on the program's animator in the place of its driver.
#include "framework/events/trace_replay.h"

#include <cstring>
#include <utility>

#include "framework/events/algo_animator.h"
#include "framework/events/driver_takeover.h"
#include "framework/events/event_watch.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"

namespace {

Trace* armed_trace = nullptr;

// Whether the newest definition of "WAIT" takes no values: then the replay can wait by sending
// it for ever, exactly as a driver does.
bool waits_by_event(const AlgoAnimator& animator) {
  for (const AlgoEvtDef* def = animator.events; def != nullptr; def = def->next) {
    if (std::strcmp(def->name, "WAIT") == 0) return def->signature == nullptr || *def->signature == '\0';
  }
  return false;
}

void take_over(AlgoAnimator& animator) {
  const std::size_t count = existing_animators().size();
  if (count != 1) {
    program_error_line("cannot replay a trace: the program has " + std::to_string(count) +
                       " animators, and a trace is made on one");
    program_exit(2);
  }
  run_replay(animator, *armed_trace);
}

}  // namespace

void replay_trace(Trace trace) {
  armed_trace = new Trace(std::move(trace));  // the texts of its values must outlive every send
  take_over_driver(take_over);
}

void run_replay(AlgoAnimator& animator, const Trace& trace) {
  for (const TraceStep& step : trace.steps) {
    if (step.registration) {
      animator.AlgoEvtRegister(step.name.c_str(), step.signature ? step.signature->c_str() : nullptr);
    } else {
      animator.SendValues(step.name.c_str(), step.values.data(), static_cast<int>(step.values.size()));
    }
  }
  if (waits_by_event(animator)) {
    for (;;) animator.SendAlgoEvt("WAIT");
  }
  // A trace without a "WAIT" to send (an empty one, or one from a driver that has none): the
  // windows are served as that loop would serve them, and whoever watches the run sees a
  // program that only waits.
  for (;;) {
    pump_messages();
    event_sent();
  }
}
