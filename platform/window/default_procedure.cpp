// What a window does with a message its procedure leaves to the system.
#include "platform/window/window_internal.h"

namespace platform {

using namespace window_detail;

// Supplies the standard answer to messages a window's procedure passes on, and is the whole
// procedure for a window that has none. The window is checked first, so a message to one no longer
// live returns 0. Messages without a case here also return 0.
MessageParam default_window_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  Window* w = live_window(window);
  if (w == nullptr) return 0;
  switch (message) {
    case MSG_CLOSE:
      destroy_window(w);
      return 0;
    case MSG_PAINT: {
      DrawContext* dc = begin_paint(w);
      end_paint(w, dc);
      return 0;
    }
    case MSG_ERASEBKGND:
      if (wparam == 0) return 0;
      erase_background(w, *reinterpret_cast<DrawContext*>(wparam));
      return 1;
    case MSG_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lparam);
      w->text = text != nullptr ? text : "";
      // Only a top-level window with a host window has a title to update; a child just stores its
      // text.
      if (w->parent == nullptr && w->host_id != 0) host().set_title(w->host_id, w->text.c_str());
      return 1;
    }
    case MSG_GETTEXTLENGTH:
      return static_cast<MessageParam>(w->text.size());
    case MSG_SETCURSOR:
      set_cursor(w->window_class.cursor);
      return 1;
    case MSG_MOUSEACTIVATE:
      return 1;
    default:
      return 0;
  }
}

}  // namespace platform
