// Start-up: prepares the windows every program shares and hands over to program_main.
#include "framework/shell/startup.h"

#include <cstdio>
#include <string>
#include <utility>

#include "framework/events/event_trace.h"
#include "framework/events/trace_replay.h"
#include "framework/graphics/view_window.h"
#include "framework/record/recording.h"
#include "framework/shell/command_line.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/exit_steps.h"
#include "framework/shell/headless_run.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "framework/shell/timeline_marks.h"
#include "framework/shell/timeline_window.h"
#include "platform/host/host_registry.h"

namespace {

int start_failed(const std::string& error) {
  program_error_line(error);
  return 2;
}

}  // namespace

LayoutRect control_panel_rect() {
  // The factor 5.4 is single precision; the product is truncated toward zero.
  return LayoutRect{5, 10, 66 * char_width, static_cast<int>(static_cast<float>(char_height) * 5.4f)};
}

LayoutRect console_start_rect() {
  const int panel_width = 66 * char_width;
  return LayoutRect{5 + panel_width + 5, 10, static_cast<int>(panel_width * 0.9), 40 * char_height + 100};
}

int run_startup(int argc, char** argv) {
  FrameworkOptions options;
  std::string error;
  const std::string program = program_name_of(argc > 0 ? argv[0] : nullptr);
  set_program_name(program);
  if (!parse_framework_options(argc, argv, &options, &error)) return start_failed(error);
  if (options.help) {
    std::fputs(framework_usage(program).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(framework_version_line(program).c_str(), stdout);
    return 0;
  }
  // Before any window: the host is fixed by the first one.
  if (options.headless && !platform::host_registry().choose("headless")) {
    return start_failed("this build has no host that runs without a display");
  }
  if (!options.record.empty() &&
      !start_recording(RecordingRequest{options.record, options.fps, options.record_scale, options.crisp, options.headless},
                       &error)) {
    return start_failed(error);
  }
  // The whole trace is read and checked first: a bad line ends the program before any window.
  if (!options.replay.empty()) {
    Trace trace;
    if (!read_trace(options.replay, &trace, &error)) return start_failed(error);
    replay_trace(std::move(trace));
  }
  if (!options.trace.empty() && !start_event_trace(options.trace, &error)) {
    return start_failed(error);
  }
  if (options.console) console_echo_to_standard_output();

  // The background brush is a constant value (control_panel.h), so there is nothing to create.
  // Classes in the order their windows depend on one another: panel, views, console.
  register_control_panel_class();
  register_view_window_classes();
  register_console_classes();
  register_timeline_class();

  int width = 0;
  int height = 0;
  measure_system_font(&width, &height);
  set_layout_units(width, height);  // also places default_view_rect

  set_control_callbacks(toggle_pause, request_step, set_speed, hideViewWindow, quit_program);
  init_run_control();  // normally done already by the animator's construction

  const LayoutRect panel_rect = control_panel_rect();
  platform::Window* panel =
      create_control_panel(panel_rect.x, panel_rect.y, panel_rect.width, panel_rect.height);
  if (panel != nullptr) {
    platform::show_window(panel, view_show_mode);
    platform::update_window(panel);
  }

  const LayoutRect console_rect = console_start_rect();
  console_open(console_rect.x, console_rect.y, console_rect.width, console_rect.height);

  // Which event came at which frame is noted from the start, so that the timeline shows the
  // whole run whenever it opens.
  start_timeline_marks();
  if (options.timeline) open_timeline_with_views();
  if (options.headless) begin_headless_run();
  // As a press of Start would, once the panel exists; a headless run has pressed it already.
  if (options.start && !options.headless) control_resume();

  program_main(static_cast<int>(options.program_args.size()) - 1, options.program_args.data());
  return run_exit_steps(0);
}
