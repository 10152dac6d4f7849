// The horizontal scroll bar control (first cut: default handling; the full control follows).
#include "platform/window/controls/controls.h"

namespace platform {

MessageParam scroll_bar_procedure(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  return default_window_proc(window, message, wparam, lparam);
}

}  // namespace platform
