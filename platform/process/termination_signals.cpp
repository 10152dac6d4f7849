// The noting handler and the look at safe points.
#include "platform/process/termination_signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform {
namespace {

volatile sig_atomic_t noted_signal = 0;
void (*act)(int) = nullptr;

void note(int signal_number) { noted_signal = signal_number; }

}  // namespace

void catch_termination_signals(void (*on_signal)(int signal_number)) {
  const bool first = act == nullptr;
  act = on_signal;
  if (!first) return;
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a write interrupted by the signal must not fail the file it writes.
  // Reset to the default once taken, so that a second signal ends the process at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void act_on_termination_signal() {
  if (noted_signal == 0 || act == nullptr) return;
  const int signal_number = noted_signal;
  noted_signal = 0;
  act(signal_number);
}

}  // namespace platform
