// The control panel's window procedure: its six controls, the Start/Pause captions, the speed
// scroll bar's codes, the static texts' colours and the programmatic commands.
#include "framework/shell/control_panel.h"

#include "framework/shell/layout_units.h"
#include "framework/shell/run_control.h"

namespace {

ControlPanelState panel_state;

// The Start/Pause button shows the action it would take: index 0 while paused, 1 while running.
const char* const kCaptions[2] = {"Run", "Pause"};

struct ControlSpec {
  const char* class_name;
  const char* text;
  unsigned style;
};

constexpr unsigned kButtonStyle =
    platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_GROUP | platform::STYLE_TABSTOP;
constexpr unsigned kTextStyle = platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STATIC_CENTER;
constexpr unsigned kBarStyle = platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_TABSTOP |
                               platform::SCROLLBAR_HORZ;

const ControlSpec kControls[PANEL_CONTROL_COUNT] = {
    {"button", "Start", kButtonStyle}, {"button", "Step", kButtonStyle},
    {"static", "Slow", kTextStyle},    {"scrollbar", "", kBarStyle},
    {"static", "Fast", kTextStyle},    {"button", "Quit", kButtonStyle},
};

void set_caption(const char* caption) {
  if (platform::is_window(panel_state.buttons[0])) platform::set_window_text(panel_state.buttons[0], caption);
}

const char* caption_for_state() { return kCaptions[run_control().paused != 0 ? 0 : 1]; }

void create_controls(platform::Window* panel) {
  for (int id = 0; id < PANEL_CONTROL_COUNT; ++id) {
    const LayoutRect box = control_panel_layout(id);
    panel_state.controls[id] =
        platform::create_window(kControls[id].class_name, kControls[id].text, kControls[id].style, box.x, box.y,
                                box.width, box.height, panel, id, nullptr);
  }
  panel_state.buttons[0] = panel_state.controls[PANEL_START_BUTTON];
  panel_state.buttons[1] = panel_state.controls[PANEL_STEP_BUTTON];
  panel_state.buttons[2] = panel_state.controls[PANEL_QUIT_BUTTON];
  panel_state.scroll_bar = panel_state.controls[PANEL_SPEED_BAR];
  panel_state.speed_position = 100.0f;
  platform::set_scroll_range(panel_state.scroll_bar, 0, 100, false);
  platform::set_scroll_pos(panel_state.scroll_bar, 100, true);
}

// Only the panel run control knows acts on its controls: a second window of the class made
// meanwhile (tests make them) has none of its own.
bool is_this_panel(const platform::Window* window) { return window == control_panel_window(); }

// A panel made later starts afresh, as the first one did.
void forget_controls() { panel_state = ControlPanelState{}; }

void on_command(int id) {
  switch (id) {
    case PANEL_START_BUTTON:
      panel_state.last_button = 0;
      call_toggle_pause();
      set_caption(caption_for_state());
      break;
    case PANEL_STEP_BUTTON:
      // A step always leaves the animation paused, so the button must then offer "Run". It
      // already does when the Step button was the last one used, unless the program resumed
      // the animation in between (control_resume), which leaves "Pause" showing.
      if (panel_state.last_button != 1 || run_control().paused == 0) set_caption(kCaptions[0]);
      panel_state.last_button = 1;
      call_request_step();
      break;
    case PANEL_QUIT_BUTTON:
      call_quit_program();
      break;
    case PANEL_COMMAND_RESET:
      set_caption("Start");
      panel_state.speed_position = 100.0f;
      platform::set_scroll_pos(panel_state.scroll_bar, 100, true);
      panel_state.speed_fraction = panel_state.speed_position / 100.0f;
      call_set_speed(&panel_state.speed_fraction);
      break;
    case PANEL_COMMAND_PAUSE:
      if (run_control().paused == 0) {
        call_toggle_pause();
        set_caption(kCaptions[0]);
      }
      break;
    case PANEL_COMMAND_RESUME:
      if (run_control().paused == 1) {
        call_toggle_pause();
        set_caption(kCaptions[1]);
      }
      break;
    default:
      break;
  }
}

void line_left(float& p) { p = p - 1.0f < 0.0f ? 0.0f : p - 1.0f; }
void line_right(float& p) { p = p + 1.0f > 100.0f ? 100.0f : p + 1.0f; }

// The bar's position is kept as a float and clamped by hand: a page moves 20 and then one line,
// so 21 positions in all, stopping at either end.
void on_scroll(unsigned code, unsigned position) {
  float& p = panel_state.speed_position;
  switch (code) {
    case platform::SCROLL_LINE_LEFT: line_left(p); break;
    case platform::SCROLL_LINE_RIGHT: line_right(p); break;
    case platform::SCROLL_PAGE_LEFT: p -= 20.0f; line_left(p); break;
    case platform::SCROLL_PAGE_RIGHT: p += 20.0f; line_right(p); break;
    case platform::SCROLL_THUMB_POSITION:
    case platform::SCROLL_THUMB_TRACK: p = static_cast<float>(position); break;
    case platform::SCROLL_LEFT: p = 0.0f; break;
    case platform::SCROLL_RIGHT: p = 100.0f; break;
    default: break;
  }
  platform::set_scroll_pos(panel_state.scroll_bar, static_cast<int>(p), true);
  panel_state.speed_fraction = p / 100.0f;
  call_set_speed(&panel_state.speed_fraction);
}

}  // namespace

ControlPanelState& control_panel_state() { return panel_state; }

LayoutRect control_panel_layout(int control) {
  const int button_height = 7 * char_height / 4;
  // 1.3 character heights, formed as height + 0.3 height in floating point.
  const int text_y = static_cast<int>(char_height + char_height * 0.3);
  switch (control) {
    case PANEL_START_BUTTON: return {1 * char_width, char_height, 6 * char_width, button_height};
    case PANEL_STEP_BUTTON: return {8 * char_width, char_height, 6 * char_width, button_height};
    case PANEL_SLOW_TEXT: return {16 * char_width, text_y, 4 * char_width, char_height};
    case PANEL_SPEED_BAR: return {21 * char_width, char_height, 30 * char_width, button_height};
    case PANEL_FAST_TEXT: return {52 * char_width, text_y, 4 * char_width, char_height};
    case PANEL_QUIT_BUTTON: return {58 * char_width, char_height, 6 * char_width, button_height};
    default: return {};
  }
}

void register_control_panel_class() {
  platform::WindowClass existing;
  if (platform::get_window_class(CONTROL_PANEL_CLASS, &existing)) return;
  platform::WindowClass panel_class;
  panel_class.name = CONTROL_PANEL_CLASS;
  panel_class.procedure = control_panel_proc;
  panel_class.background = background_brush;
  panel_class.cursor = platform::CursorShape::Arrow;
  panel_class.icon = true;
  platform::register_window_class(panel_class);
}

platform::Window* create_control_panel(int x, int y, int width, int height) {
  ensure_layout_units();
  register_control_panel_class();
  platform::Window* panel = platform::create_window(
      CONTROL_PANEL_CLASS, CONTROL_PANEL_TITLE,
      platform::STYLE_CAPTION | platform::STYLE_SYSMENU | platform::STYLE_MINIMIZEBOX, x, y, width, height,
      nullptr, 0, nullptr);
  return panel;
}

platform::MessageParam control_panel_proc(platform::Window* window, unsigned message,
                                          platform::MessageParam wparam, platform::MessageParam lparam) {
  switch (message) {
    case platform::MSG_CREATE:
      set_control_panel_window(window);
      create_controls(window);
      return 0;
    case platform::MSG_DESTROY:
      if (is_this_panel(window)) forget_controls();
      call_quit_program();
      // Reached only when the quit callback lets the process go on.
      platform::post_quit_message(0);
      return 0;
    case platform::MSG_SETFOCUS: {
      platform::Window* button = is_this_panel(window) ? panel_state.buttons[panel_state.last_button] : nullptr;
      if (platform::is_window(button)) platform::set_focus(button);
      return 0;
    }
    case platform::MSG_COMMAND:
      if (is_this_panel(window)) on_command(static_cast<int>(platform::low_word(wparam)));
      return 0;
    case platform::MSG_HSCROLL:
      if (is_this_panel(window)) on_scroll(platform::low_word(wparam), platform::high_word(wparam));
      return platform::default_window_proc(window, message, wparam, lparam);
    case platform::MSG_CTLCOLORSTATIC: {
      auto* dc = reinterpret_cast<platform::DrawContext*>(wparam);
      if (dc != nullptr) {
        dc->text_color = platform::rgb(0, 0, 0);
        dc->background_color = background_brush.color;
      }
      return reinterpret_cast<platform::MessageParam>(&background_brush);
    }
    default:
      return platform::default_window_proc(window, message, wparam, lparam);
  }
}
