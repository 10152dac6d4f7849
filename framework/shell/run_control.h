// Run control: the process-wide pause, single-step, speed and quit state behind the control panel.
#pragma once

#include <cstdint>

#include "framework/framework_fwd.h"
#include "platform/window/window.h"

struct RunControl {
  int paused = 0;          // 1 after init_run_control: every program starts paused
  int step_requested = 0;  // one request lets exactly one pump_messages call through
  int frame_delay = 0;     // milliseconds slept after each frame, 0 to 100
  int pause_handling = 1;  // 0: pump_messages ignores paused and step_requested
  bool initialised = false;

  void (*toggle_pause)() = nullptr;
  void (*request_step)() = nullptr;
  void (*set_speed)(float* fraction) = nullptr;
  void (*view_close_hook)(ViewWindow* view_window) = nullptr;
  void (*quit_program)() = nullptr;
};

// The one run control of the process.
RunControl& run_control();

// Panel command ids (the low word of a command message to the control panel).
constexpr int PANEL_COMMAND_RESET = 100;
constexpr int PANEL_COMMAND_PAUSE = 101;
constexpr int PANEL_COMMAND_RESUME = 102;

// Sets paused, clears step_requested and runs initGC, the first time only.
void init_run_control();
// Handles pending window messages; holds while paused until the state changes.
void pump_messages();
// The pause after each frame a loop draws, frame_delay milliseconds: as a deadline from `began`
// (the monotonic clock when the frame started), or whole from now.
void sleep_frame_delay(std::uint64_t began);
void sleep_frame_delay();
// Handles the window messages there are now, without holding while paused; waits a moment for
// input when there is none.
void handle_pending_messages();
// pump_messages for callers with more to do at once (the frames of a hidden view): handles the
// window messages there are now without waiting for input; while paused it holds all the same.
void pump_pending_messages();

void set_control_callbacks(void (*toggle_pause)(), void (*request_step)(),
                           void (*set_speed)(float* fraction),
                           void (*view_close_hook)(ViewWindow* view_window),
                           void (*quit_program)());

void toggle_pause();
void request_step();
// frame_delay = (1 - fraction) x 100 in double precision, truncated, kept within 0..100.
void set_speed(float* fraction);
[[noreturn]] void quit_program();

// Run control as the panel, the console and the view windows reach it: through the callback
// start-up installed, or, before it installs any (a window made on its own, as in tests), the
// plain function that stands for it (hideViewWindow for the view close hook), so that the
// controls still do what the user asked.
void call_toggle_pause();
void call_request_step();
void call_set_speed(float* fraction);
void call_view_close_hook(ViewWindow* view_window);
void call_quit_program();

// The control panel window, kept here and nowhere else: the panel stores itself when it is
// created; the programmatic controls send it their messages. Null once it is destroyed.
void set_control_panel_window(platform::Window* panel);
platform::Window* control_panel_window();

// Programmatic controls: each sends the panel the message a user's action would. Without a panel
// (before start-up made one) they change the run-control state directly to the same effect.
void control_reset();
void control_pause();
void control_resume();
void control_set_speed(int position);  // 0 (slow) to 100 (fast)
void disable_pause_handling();
