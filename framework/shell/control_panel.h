// The control panel: Start/Pause, Step, a Slow-Fast scroll bar and Quit, driving run control
// through its callbacks.
#pragma once

#include "framework/shell/layout_units.h"
#include "platform/raster/draw_context.h"
#include "platform/window/window.h"

// The panel's window class.
constexpr const char* CONTROL_PANEL_CLASS = "lumeqW_classes";
constexpr const char* CONTROL_PANEL_TITLE = "Lumeq for Windows";

// Control ids, which are also the order in which the controls are made.
enum : int {
  PANEL_START_BUTTON = 0,
  PANEL_STEP_BUTTON = 1,
  PANEL_SLOW_TEXT = 2,
  PANEL_SPEED_BAR = 3,
  PANEL_FAST_TEXT = 4,
  PANEL_QUIT_BUTTON = 5,
  PANEL_CONTROL_COUNT = 6,
};

// The panel's controls; the panel window itself is run control's control_panel_window().
struct ControlPanelState {
  // The Start/Pause (0), Step (1) and Quit (2) buttons.
  platform::Window* buttons[3] = {};
  platform::Window* scroll_bar = nullptr;
  // All six controls by id, for whoever needs to reach the static texts too.
  platform::Window* controls[PANEL_CONTROL_COUNT] = {};
  float speed_position = 100.0f;  // 0 (Slow) to 100 (Fast)
  float speed_fraction = 1.0f;    // speed_position / 100, what set_speed is given
  int last_button = 0;            // the button (0 or 1) that takes the focus with the panel
};

ControlPanelState& control_panel_state();

// Where control id 0..5 goes in the panel's client area, in the current layout units.
LayoutRect control_panel_layout(int control);

// Registers the panel's class; does nothing the second time.
void register_control_panel_class();
// Makes the panel window (caption, system menu, minimise box; fixed size) at the given outer
// rectangle and remembers it for the programmatic controls. Not shown yet.
platform::Window* create_control_panel(int x, int y, int width, int height);

platform::MessageParam control_panel_proc(platform::Window* window, unsigned message,
                                          platform::MessageParam wparam,
                                          platform::MessageParam lparam);
