// The queue of keyboard steps and the review work pump_messages does between messages.
#include "framework/shell/review_steps.h"

#include <deque>

#include "framework/core/frame_history.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/run_control.h"
#include "platform/process/process.h"

namespace {

std::deque<StepCommand> queued;

void pause_if_running() {
  if (run_control().paused == 0) control_pause();
}

void perform(StepCommand command) {
  switch (command) {
    case StepCommand::Forward:
      if (AnyHistoryReviewing()) {
        HistoriesStepForward();
      } else {
        press_panel_button(PANEL_STEP_BUTTON);
      }
      return;
    case StepCommand::Back:
      pause_if_running();
      HistoriesStepBack();
      return;
    case StepCommand::First:
      pause_if_running();
      HistoriesToFirst();
      return;
    case StepCommand::Newest:
      HistoriesToLive();
      return;
  }
}

}  // namespace

void press_panel_button(int id) {
  if (platform::Window* panel = control_panel_window()) {
    platform::send_message(panel, platform::MSG_COMMAND, platform::make_param(static_cast<unsigned>(id), 0), 0);
    return;
  }
  // No panel (a program driving views on its own): the same state change.
  if (id == PANEL_START_BUTTON) call_toggle_pause();
  if (id == PANEL_STEP_BUTTON) call_request_step();
  if (id == PANEL_QUIT_BUTTON) call_quit_program();
}

void press_step_command(StepCommand command) {
  if (queued.empty() && run_control().step_requested == 0) {
    perform(command);
  } else {
    queued.push_back(command);
  }
}

int queued_step_commands() { return static_cast<int>(queued.size()); }

void clear_step_commands() { queued.clear(); }

bool run_review_work() {
  RunControl& rc = run_control();
  if (!queued.empty() && rc.step_requested == 0) {
    const StepCommand command = queued.front();
    queued.pop_front();
    perform(command);
    return true;
  }
  if (!AnyHistoryReviewing()) return false;
  if (rc.step_requested != 0) {
    // The Step button while a past frame shows: the next frame of the history.
    rc.step_requested = 0;
    HistoriesStepForward();
    return true;
  }
  if (rc.paused == 0) {
    // Run from a past frame: the history plays on at the current speed, then the live frames
    // follow.
    HistoriesStepForward();
    if (rc.frame_delay != 0) platform::sleep_ms(rc.frame_delay);
    return true;
  }
  return false;
}
