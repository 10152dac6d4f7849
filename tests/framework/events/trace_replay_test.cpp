// Replay in the driver's place: it takes over at the driver's first call, on that animator, makes
// the trace's registrations and sends in order (refused ones refused as a driver's would be),
// and then waits; a program with two animators is refused.
#include "framework/events/trace_replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/events/algo_animator.h"
#include "framework/events/event_watch.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/run_control.h"

namespace {

Trace trace_of(std::initializer_list<const char*> lines) {
  Trace trace;
  for (const char* line : lines) {
    std::string error;
    if (!parse_trace_line(line, &trace, &error)) ADD_FAILURE() << line << ": " << error;
  }
  return trace;
}

bool registered(const AlgoAnimator& a, const char* name) {
  for (const AlgoEvtDef* def = a.events; def != nullptr; def = def->next) {
    if (std::strcmp(def->name, name) == 0) return true;
  }
  return false;
}

// Writes each event it handles with its values to standard error; the third "WAIT" ends the
// process, so that the waiting the replay ends in can be seen to happen.
class LoggingAnimator : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override {
    std::string line = eventName;
    if (std::strcmp(eventName, "VISIT") == 0) {
      line += " " + std::to_string(intParams[0]) + " " + std::to_string(intParams[1]);
    } else if (std::strcmp(eventName, "PLACE") == 0) {
      line += " " + std::to_string(doubleParams[0]) + " " + std::string(stringParams[0]);
    }
    std::fprintf(stderr, "handled %s\n", line.c_str());
    if (std::strcmp(eventName, "WAIT") == 0 && ++waits == 3) {
      std::fprintf(stderr, "the driver's own registration was %smade\n", registered(*this, "DRIVER") ? "" : "not ");
      std::exit(0);
    }
    return 1;
  }
  int waits = 0;
};

// The process's standard output (the registry's error lines) joins standard error, in order.
void outputs_together() {
  std::fflush(stdout);
  dup2(2, 1);
}

[[noreturn]] void replay_on_one_animator() {
  outputs_together();
  static LoggingAnimator animator;
  replay_trace(trace_of({
                   R"({"register":"VISIT","signature":"dd"})",
                   R"({"register":"PLACE","signature":"fs"})",
                   R"({"event":"VISIT","values":[3,1],"frame":0})",
                   R"({"event":"NOPE"})",
                   R"({"event":"VISIT","values":["3",1]})",
                   R"({"event":"VISIT","values":[1.5,1]})",
                   R"({"event":"PLACE","values":[2,"here"]})",
                   R"({"register":"WAIT"})",
                   R"({"event":"WAIT"})",
               }));
  // The program's driver: its first call is where the replay takes over, and it never returns.
  animator.AlgoEvtRegister("DRIVER", nullptr);
  std::fprintf(stderr, "the driver ran on\n");
  std::exit(3);
}

TEST(TraceReplayDeathTest, MakesTheTracesCallsOnTheProgramsAnimatorInOrderThenWaitsByItsWaitEvent) {
  EXPECT_EXIT(replay_on_one_animator(), testing::ExitedWithCode(0),
              testing::StrEq("handled VISIT 3 1\n"
                             "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name NOPE\n"
                             "ERROR (SendAlgoEvt): Attempt to send message with a string as value 1 to event VISIT, "
                             "whose signature \"dd\" takes an int there\n"
                             "ERROR (SendAlgoEvt): Attempt to send message with a double as value 1 to event VISIT, "
                             "whose signature \"dd\" takes an int there\n"
                             "handled PLACE 2.000000 here\n"
                             "handled WAIT\n"
                             "handled WAIT\n"
                             "handled WAIT\n"
                             "the driver's own registration was not made\n"));
}

// Ends the process once the run has been seen waiting for 100 rounds, telling whether the
// animator ever handled an event.
LoggingAnimator* waiting_animator = nullptr;
int rounds = 0;
void count_rounds() {
  if (++rounds < 100) return;
  std::fprintf(stderr, "waiting, %s\n", waiting_animator->waits == 0 ? "no WAIT handled" : "WAIT handled");
  std::exit(0);
}

[[noreturn]] void replay_without_a_wait_to_send(Trace trace) {
  outputs_together();
  init_run_control();
  run_control().paused = 0;  // as after Start
  static LoggingAnimator animator;
  waiting_animator = &animator;
  set_event_watcher(count_rounds);
  set_program_name("prog");
  replay_trace(std::move(trace));
  animator.SendAlgoEvt("DRIVER");
  std::exit(3);
}

TEST(TraceReplayDeathTest, ATraceWithNoWaitToSendStillEndsWaiting) {
  EXPECT_EXIT(replay_without_a_wait_to_send(Trace{}), testing::ExitedWithCode(0),
              testing::StrEq("waiting, no WAIT handled\n"));
  // A "WAIT" that takes values cannot be sent as a driver's loop sends it: the replay waits alone.
  EXPECT_EXIT(replay_without_a_wait_to_send(trace_of({R"({"register":"WAIT","signature":"d"})"})),
              testing::ExitedWithCode(0), testing::StrEq("waiting, no WAIT handled\n"));
}

[[noreturn]] void replay_with_two_animators() {
  static LoggingAnimator first;
  static LoggingAnimator second;
  set_program_name("prog");
  replay_trace(trace_of({R"({"register":"WAIT"})"}));
  second.AlgoEvtRegister("WAIT", nullptr);
  std::exit(3);
}

TEST(TraceReplayDeathTest, AProgramWithTwoAnimatorsGetsOneLineAndCodeTwo) {
  EXPECT_EXIT(replay_with_two_animators(), testing::ExitedWithCode(2),
              testing::StrEq("prog: cannot replay a trace: the program has 2 animators, and a trace is made on one\n"));
}

}  // namespace
