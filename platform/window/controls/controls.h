// The built-in control classes ("button", "static", "scrollbar", "edit"): their registration,
// their window procedures, and a few read-only queries that tests and subclasses use.
#pragma once

#include <string>

#include "platform/window/window.h"

namespace platform {

// Registers the four built-in classes. The window system calls it once before the first class
// lookup; calling it again does nothing.
void register_builtin_controls();

// The standard procedures, the ones a subclass forwards to with call_window_proc.
MessageParam button_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam static_text_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam scroll_bar_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam edit_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);

// The edit control's text limit until EDIT_LIMITTEXT sets another (and after EDIT_LIMITTEXT 0).
constexpr int EDIT_DEFAULT_TEXT_LIMIT = 32000;

// What an edit control shows: the first visible line, how far its lines are scrolled left in
// pixels, and how many whole lines fit. False for a window that is not an edit control.
struct EditView {
  int first_line = 0;
  int scroll_x = 0;
  int visible_lines = 0;
};
bool edit_view(const Window* edit, EditView* out);
// The part of an edit control's client area that shows text; the rest holds its scroll bars.
// Empty for a window that is not an edit control.
PixelRect edit_text_area(const Window* edit);
// The edit control's whole text, breaks as "\r\n" (an edit control's window_text is only the
// text it was created with; its document is the text).
std::string edit_text(const Window* edit);

}  // namespace platform
