// The steps run before the program ends.
#include "framework/shell/exit_steps.h"

#include <vector>

#include "framework/shell/print.h"
#include "platform/process/termination_signals.h"

namespace {

std::vector<ExitStep>& steps() {
  static auto* const list = new std::vector<ExitStep>;
  return *list;
}

}  // namespace

void add_exit_step(ExitStep step) {
  if (step != nullptr) steps().push_back(step);
}

int run_exit_steps(int code) {
  // Taken out first: a step that ends the program itself (through program_exit) must not run
  // the steps again.
  std::vector<ExitStep> due;
  due.swap(steps());
  for (ExitStep step : due) code = step(code);
  return code;
}

void finish_on_termination_signals() {
  platform::catch_termination_signals([](int signal_number) { program_exit(128 + signal_number); });
}
