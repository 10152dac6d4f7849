// Run control's state and the functions the control panel, the frame loops and programs call.
#include "framework/shell/run_control.h"

#include <cmath>

#include "framework/graphics/init_gc.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/print.h"
#include "framework/shell/review_steps.h"
#include "framework/shell/shortcut_keys.h"
#include "platform/process/process.h"

namespace {

RunControl run_control_state;
platform::Window* panel_window = nullptr;

void handle(const platform::Message& message) {
  // The quit message carries no window; the process ends through program_exit instead.
  if (message.id == platform::MSG_QUIT || handle_shortcut_key(message)) return;
  platform::translate_message(message);
  platform::dispatch_message(message);
}

}  // namespace

RunControl& run_control() { return run_control_state; }

void init_run_control() {
  RunControl& rc = run_control_state;
  if (rc.initialised) return;
  rc.paused = 1;
  rc.step_requested = 0;
  // Marked first: initGC may print, and printing may open the console, which must not start
  // the initialisation a second time.
  rc.initialised = true;
  initGC();
}

void pump_messages() {
  RunControl& rc = run_control_state;
  platform::Message message;
  if (rc.pause_handling == 0) {
    handle_pending_messages();
    return;
  }
  // While paused this polls; peek waits a few milliseconds for host input when the queue is
  // empty, so holding here costs next to no CPU.
  for (;;) {
    if (platform::peek_message(&message)) {
      handle(message);
    } else if (run_review_work()) {
      // A queued key press, or a past frame shown: the live animation waits meanwhile.
    } else if (rc.paused == 0 || rc.step_requested != 0) {
      break;
    }
  }
  rc.step_requested = 0;
}

void sleep_frame_delay(std::uint64_t began) {
  // The delay is a deadline from the frame's start: the frame's own work counts towards it, so
  // a frame at a delay of d takes d, not d plus its work (and at least one refresh, which the
  // next frame's wait for input sees to).
  const int delay = run_control_state.frame_delay;
  if (delay <= 0) return;
  const std::uint64_t spent = platform::monotonic_ms() - began;
  if (spent < static_cast<std::uint64_t>(delay)) platform::sleep_ms(delay - static_cast<int>(spent));
}

void sleep_frame_delay() { sleep_frame_delay(platform::monotonic_ms()); }

void handle_pending_messages() {
  platform::Message message;
  while (platform::peek_message(&message)) handle(message);
}

void pump_pending_messages() {
  RunControl& rc = run_control_state;
  platform::Message message;
  while (platform::peek_message_now(&message)) handle(message);
  if (rc.pause_handling == 0) return;
  // Holding while paused is waiting anyway: that is pump_messages' own loop.
  if (rc.paused != 0) {
    pump_messages();
    return;
  }
  rc.step_requested = 0;
}

void set_control_callbacks(void (*toggle)(), void (*step)(), void (*speed)(float*),
                           void (*view_close_hook)(ViewWindow*), void (*quit)()) {
  RunControl& rc = run_control_state;
  rc.toggle_pause = toggle;
  rc.request_step = step;
  rc.set_speed = speed;
  rc.view_close_hook = view_close_hook;
  rc.quit_program = quit;
}

void toggle_pause() { run_control_state.paused = run_control_state.paused == 0 ? 1 : 0; }

void request_step() {
  if (run_control_state.paused == 0) run_control_state.paused = 1;
  run_control_state.step_requested = 1;
}

void set_speed(float* fraction) {
  // The single-precision fraction is widened, not the product: position 10 (0.1f) gives 89 ms.
  const double delay = (1.0 - static_cast<double>(*fraction)) * 100.0;
  if (std::isnan(delay)) return;
  run_control_state.frame_delay = delay <= 0.0 ? 0 : delay >= 100.0 ? 100 : static_cast<int>(delay);
}

void quit_program() { program_exit(0); }

namespace {

template <typename Function>
Function installed_or(Function installed, Function stand_in) {
  return installed != nullptr ? installed : stand_in;
}

}  // namespace

void call_toggle_pause() { installed_or(run_control_state.toggle_pause, toggle_pause)(); }
void call_request_step() { installed_or(run_control_state.request_step, request_step)(); }
void call_set_speed(float* fraction) { installed_or(run_control_state.set_speed, set_speed)(fraction); }
void call_view_close_hook(ViewWindow* view_window) {
  installed_or(run_control_state.view_close_hook, hideViewWindow)(view_window);
}
void call_quit_program() { installed_or(run_control_state.quit_program, quit_program)(); }

void set_control_panel_window(platform::Window* panel) { panel_window = panel; }

platform::Window* control_panel_window() {
  if (panel_window != nullptr && !platform::is_window(panel_window)) panel_window = nullptr;
  return panel_window;
}

namespace {

// What the panel does for a command when there is no panel to send it to: the same state change
// through the installed callbacks.
void run_set_speed(float fraction) { call_set_speed(&fraction); }

void panel_command(int id) {
  if (platform::Window* panel = control_panel_window()) {
    platform::send_message(panel, platform::MSG_COMMAND, platform::make_param(id, 0), 0);
    return;
  }
  switch (id) {
    case PANEL_COMMAND_RESET: run_set_speed(100.0f / 100.0f); break;
    case PANEL_COMMAND_PAUSE: if (run_control_state.paused == 0) call_toggle_pause(); break;
    case PANEL_COMMAND_RESUME: if (run_control_state.paused == 1) call_toggle_pause(); break;
    default: break;
  }
}

}  // namespace

void control_reset() {
  run_control_state.paused = 1;
  run_control_state.step_requested = 0;
  run_control_state.frame_delay = 0;
  panel_command(PANEL_COMMAND_RESET);
}

void control_pause() { panel_command(PANEL_COMMAND_PAUSE); }

void control_resume() { panel_command(PANEL_COMMAND_RESUME); }

void control_set_speed(int position) {
  // The panel reads a 16-bit position from the high word; keep callers' values in its range.
  position = position < 0 ? 0 : position > 100 ? 100 : position;
  if (platform::Window* panel = control_panel_window()) {
    platform::send_message(panel, platform::MSG_HSCROLL,
                           platform::make_param(platform::SCROLL_THUMB_POSITION,
                                                static_cast<unsigned>(position)),
                           0);
    return;
  }
  run_set_speed(static_cast<float>(position) / 100.0f);
}

void disable_pause_handling() { run_control_state.pause_handling = 0; }
