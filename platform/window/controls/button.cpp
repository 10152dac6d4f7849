// The push button control: a caption on a raised grey face, pressed while held, reporting a
// click to its parent on release inside, and clicked from the keyboard with Space.
#include <string>

#include "platform/window/controls/control_state.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/look.h"

namespace platform {

namespace {

struct ButtonState {
  bool mouse_held = false;  // the left button went down on us and is not released yet
  bool space_held = false;
  bool pressed = false;     // drawn pushed in
  bool focused = false;
};

ControlStates<ButtonState>& buttons() {
  static ControlStates<ButtonState> states;
  return states;
}

void set_pressed(Window* window, ButtonState& state, bool pressed) {
  if (state.pressed == pressed) return;
  state.pressed = pressed;
  invalidate_window(window, nullptr, false);
}

// Last thing a handler does: the parent may destroy the button (a Close button does).
void report_click(Window* window) {
  Window* parent = parent_window(window);
  if (parent == nullptr) return;
  send_message(parent, MSG_COMMAND, make_param(static_cast<unsigned>(control_id(window)), BUTTON_CLICKED),
               reinterpret_cast<MessageParam>(window));
}

void paint(Window* window, const ButtonState& state) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  const PixelRect area = client_rect(window);
  look::fill(*dc, area, look::kFace);
  if (state.pressed) {
    look::draw_pressed(*dc, area);
  } else {
    look::draw_raised(*dc, area);
  }
  const std::string caption = window_text(window);
  // Pushed in, the caption moves one pixel down and right, as if the face moved.
  const int shift = state.pressed ? 1 : 0;
  const int x = (area.width() - look::text_width(caption)) / 2 + shift;
  const int y = (area.height() - look::text_height()) / 2 + shift;
  const bool disabled = (window_style(window) & STYLE_DISABLED) != 0;
  look::draw_text(*dc, x, y, caption, disabled ? look::kGreyText : look::kDark);
  if (state.focused) {
    look::draw_focus_rect(*dc, {area.left + 4, area.top + 4, area.right - 4, area.bottom - 4});
  }
  end_paint(window, dc);
}

}  // namespace

MessageParam button_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  const bool disabled = (window_style(window) & STYLE_DISABLED) != 0;
  switch (message) {
    case MSG_CREATE:
      buttons().fresh(window);
      return 0;
    case MSG_DESTROY:
      buttons().forget(window);
      return default_window_proc(window, message, wparam, lparam);
    case MSG_ERASEBKGND:
      return 1;  // painting covers every pixel
    case MSG_PAINT:
      paint(window, buttons().get(window));
      return 0;
    case MSG_SETTEXT: {
      const MessageParam result = default_window_proc(window, message, wparam, lparam);
      invalidate_window(window, nullptr, false);
      return result;
    }
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS: {
      ButtonState& state = buttons().get(window);
      state.focused = message == MSG_SETFOCUS;
      if (!state.focused && state.space_held) {
        // The key-up will go elsewhere: let go without a click.
        state.space_held = false;
        set_pressed(window, state, state.mouse_held);
      }
      invalidate_window(window, nullptr, false);
      return 0;
    }
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK: {
      if (disabled) return 0;
      if (focus_window() != window) set_focus(window);
      ButtonState* state = buttons().find(window);  // focus messages may have run
      if (state == nullptr) return 0;
      state->mouse_held = true;
      set_pressed(window, *state, true);
      return 0;
    }
    case MSG_MOUSEMOVE: {
      ButtonState& state = buttons().get(window);
      if (state.mouse_held) {
        set_pressed(window, state, state.space_held || contains(client_rect(window), mouse_point(lparam)));
      }
      return 0;
    }
    case MSG_LBUTTONUP: {
      ButtonState& state = buttons().get(window);
      if (!state.mouse_held) return 0;
      state.mouse_held = false;
      const bool inside = contains(client_rect(window), mouse_point(lparam));
      set_pressed(window, state, state.space_held);
      if (inside && !state.space_held) report_click(window);
      return 0;
    }
    case MSG_KEYDOWN: {
      ButtonState& state = buttons().get(window);
      if (wparam != KEY_SPACE || disabled || state.space_held || state.mouse_held) return 0;
      state.space_held = true;
      set_pressed(window, state, true);
      return 0;
    }
    case MSG_KEYUP: {
      ButtonState& state = buttons().get(window);
      if (wparam != KEY_SPACE || !state.space_held) return 0;
      state.space_held = false;
      set_pressed(window, state, false);
      report_click(window);
      return 0;
    }
    case MSG_CHAR:
      return 0;  // Space already did its work as a key
    default:
      return default_window_proc(window, message, wparam, lparam);
  }
}

}  // namespace platform
