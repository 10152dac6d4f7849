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

// The windows of the run: the panel, the view windows, the timeline and the console.
bool is_run_window(platform::Window* top) {
  if (top == nullptr) return false;
  return top == control_panel_window() || top == console_window() || top == timeline_window() ||
         platform::window_class_name(top) == "ViewWindow";
}

// What a key types there: a blank, a digit, a letter, a sign (any character but a control).
// In the console such a key is always typing, whether a line is being read or not: a
// person who types a value a moment too early must not have its "." step the program on.
bool is_printable(platform::MessageParam character) {
  return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0);
}

bool is_class(platform::Window* window, const char* name) { return platform::window_class_name(window) == name; }

void change_speed(int by) {
  const int position = static_cast<int>(control_panel_state().speed_position) + by;
  control_set_speed(position < 0 ? 0 : position > 100 ? 100 : position);
}

}  // namespace

bool handle_shortcut_key(const platform::Message& message) {
  if (message.id != platform::MSG_KEYDOWN) return false;
  platform::Window* top = platform::top_level_of(message.window);
  if (!is_run_window(top)) return false;
  const int key = static_cast<int>(message.wparam);
  // The whole character: one beyond Latin-1 (typed under UTF-8) is never a shortcut.
  const platform::MessageParam character = message.lparam;
  // Quit is what a person reaches for, a console waiting for a line included.
  if (character == kCtrlQ) {
    press_panel_button(PANEL_QUIT_BUTTON);
    return true;
  }
  if (top == console_window() && (console_state() == CONSOLE_READING || key == platform::KEY_SPACE ||
                                  is_printable(character))) {
    return false;  // a read takes every other key, and typing is never a command
  }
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
      toggle_timeline();
      return true;
    default: return false;
  }
}
