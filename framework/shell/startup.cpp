// Start-up: prepares the windows every program shares and hands over to program_main.
#include "framework/shell/startup.h"

#include "framework/graphics/view_window.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"

LayoutRect control_panel_rect() {
  // The factor 5.4 is single precision; the product is truncated toward zero.
  return LayoutRect{5, 10, 66 * char_width, static_cast<int>(static_cast<float>(char_height) * 5.4f)};
}

LayoutRect console_start_rect() {
  const int panel_width = 66 * char_width;
  return LayoutRect{5 + panel_width + 5, 10, static_cast<int>(panel_width * 0.9), 40 * char_height + 100};
}

int run_startup(int argc, char** argv) {
  // The background brush is a constant value (control_panel.h), so there is nothing to create.
  // Classes in the order their windows depend on one another: panel, views, console.
  register_control_panel_class();
  register_view_window_classes();
  register_console_classes();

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

  program_main(argc, argv);
  return 0;
}
