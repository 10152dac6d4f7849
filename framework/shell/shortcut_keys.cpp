// Which key press is a shortcut, where, and what it does.
#include "framework/shell/shortcut_keys.h"

#include <cstring>

#include "framework/shell/control_panel.h"
#include "framework/shell/print.h"
#include "framework/shell/review_steps.h"
#include "framework/shell/run_control.h"
#include "framework/shell/timeline_window.h"

namespace {

constexpr unsigned char kCtrlQ = 'Q' - '@';  // the control character Ctrl+Q types
constexpr int kSpeedStep = 10;               // a tenth of the speed bar's range

// Windows whose keys are shortcuts: the panel, the view windows, and the console while it does
// not read a line (a read takes every character typed).
bool takes_shortcuts(platform::Window* window) {
  platform::Window* top = platform::top_level_of(window);
  if (top == nullptr) return false;
  if (top == control_panel_window()) return true;
  if (platform::window_class_name(top) == "ViewWindow" || top == timeline_window()) return true;
  return top == console_window() && console_state() != CONSOLE_READING;
}

// The console is where typing happens: a letter typed there is never a shortcut, even while no
// line is being read.
bool in_console(platform::Window* window) { return platform::top_level_of(window) == console_window(); }

bool is_class(platform::Window* window, const char* name) { return platform::window_class_name(window) == name; }

void change_speed(int by) {
  const int position = static_cast<int>(control_panel_state().speed_position) + by;
  control_set_speed(position < 0 ? 0 : position > 100 ? 100 : position);
}

}  // namespace

bool handle_shortcut_key(const platform::Message& message) {
  if (message.id != platform::MSG_KEYDOWN || !takes_shortcuts(message.window)) return false;
  const int key = static_cast<int>(message.wparam);
  const unsigned char character = static_cast<unsigned char>(message.lparam & 0xFF);
  const bool on_scroll_bar = is_class(message.window, "scrollbar");
  if (key == platform::KEY_SPACE) {
    if (is_class(message.window, "button")) return false;  // it presses itself, once
    press_panel_button(PANEL_START_BUTTON);
    return true;
  }
  switch (key) {
    case platform::KEY_RIGHT:
    case platform::KEY_LEFT:
    case platform::KEY_HOME:
    case platform::KEY_END:
      if (on_scroll_bar) return false;
      press_step_command(key == platform::KEY_RIGHT  ? StepCommand::Forward
                         : key == platform::KEY_LEFT ? StepCommand::Back
                         : key == platform::KEY_HOME ? StepCommand::First
                                                     : StepCommand::Newest);
      return true;
    default:
      break;
  }
  switch (character) {
    case '.': press_step_command(StepCommand::Forward); return true;
    case ',': press_step_command(StepCommand::Back); return true;
    case '+': change_speed(kSpeedStep); return true;
    case '-': change_speed(-kSpeedStep); return true;
    case 't':
    case 'T':
      if (in_console(message.window)) return false;
      toggle_timeline();
      return true;
    case kCtrlQ: press_panel_button(PANEL_QUIT_BUTTON); return true;
    default: return false;
  }
}
