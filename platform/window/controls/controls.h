// The built-in control classes ("button", "static", "scrollbar", "edit"): their registration,
// their window procedures, and a few read-only queries that tests and subclasses use.
#pragma once

#include "platform/window/window.h"

namespace platform {

// Registers the four built-in classes. The window system calls it once before the first class
// lookup; calling it again does nothing.
void register_builtin_controls();

// The standard procedures, the ones a subclass forwards to with call_window_proc.
MessageParam button_procedure(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam static_procedure(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam scroll_bar_procedure(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam edit_procedure(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);

}  // namespace platform
