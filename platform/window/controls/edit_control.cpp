// The multi-line edit control: a view of a TextDocument with a caret and a selection, character
// and key input, the line queries and replace-selection messages, a text limit reported to the
// parent, scrolling that follows the caret, its own scroll bars and the mouse wheel. Lines are
// never wrapped.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/raster/clamp_int.h"
#include "platform/window/controls/edit_control_internal.h"

namespace platform {

namespace edit_detail {

ControlStates<EditState>& edits() {
  static ControlStates<EditState> states;
  return states;
}

}  // namespace edit_detail

using namespace edit_detail;

namespace {

// The number of characters a line query with index -1 means: the unselected characters on the
// lines the selection touches (just the caret's line length when nothing is selected).
int unselected_on_selected_lines(const EditState& s) {
  const TextPosition a = s.doc.position_of(std::min(s.anchor, s.caret));
  const TextPosition b = s.doc.position_of(std::max(s.anchor, s.caret));
  if (a.line == b.line && a.column == b.column) return s.doc.line_length(a.line);
  return a.column + (s.doc.line_length(b.line) - b.column);
}

MessageParam get_line(const EditState& s, MessageParam line, MessageParam buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (out == nullptr || line < 0 || line >= s.doc.line_count()) return 0;
  // The capacity sits in the buffer's first two bytes, low byte first.
  const int capacity = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
  const std::string& text = s.doc.line(static_cast<int>(line));
  const int count = std::min(capacity, static_cast<int>(text.size()));
  std::memcpy(out, text.data(), static_cast<std::size_t>(count));
  return count;
}

}  // namespace

MessageParam edit_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  switch (message) {
    case MSG_CREATE: {
      EditState& s = edits().fresh(window);
      const auto* info = reinterpret_cast<const CreateInfo*>(lparam);
      if (info != nullptr && info->title != nullptr && info->title[0] != '\0') {
        replace_selection(window, s, info->title);
        s.anchor = s.caret = 0;
        s.top = s.scroll_x = 0;
        redraw(window);
      }
      return 0;
    }
    case MSG_DESTROY:
      edits().forget(window);
      return default_window_proc(window, message, wparam, lparam);
    case MSG_ERASEBKGND:
      return 1;  // painting fills with the parent's brush
    case MSG_PAINT:
      paint(window);
      return 0;
    case MSG_SIZE: {
      EditState& s = edits().get(window);
      const Geometry g = geometry_of(window);
      clamp_top(s, g);
      scroll_to_caret(s, g);
      redraw(window);
      return 0;
    }
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS: {
      EditState& s = edits().get(window);
      const bool focused = message == MSG_SETFOCUS;
      s.shift = false;
      // The focus shows as the caret and the selection, on the lines they touch. The console
      // takes the focus back at every read, and its control never saw it go.
      if (s.focused == focused) return 0;
      s.focused = focused;
      show_changes(window, s);
      return 0;
    }
    case MSG_SETTEXT: {
      EditState& s = edits().get(window);
      s.anchor = 0;
      s.caret = s.doc.length();
      replace_selection(window, s, lparam != 0 ? reinterpret_cast<const char*>(lparam) : "");
      s.anchor = s.caret = 0;
      s.top = s.scroll_x = 0;
      // The view went back to the start after the replace asked for what it changed.
      redraw(window);
      return 1;
    }
    case MSG_GETTEXTLENGTH:
      return edits().get(window).doc.length();
    case MSG_CHAR:
      on_char(window, edits().get(window), wparam);
      return 0;
    case MSG_KEYDOWN:
      on_key(window, edits().get(window), wparam);
      return 0;
    case MSG_KEYUP:
      if (wparam == KEY_SHIFT) edits().get(window).shift = false;
      return 0;
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
      edits().get(window);
      on_button_down(window, mouse_point(lparam));
      return 0;
    case MSG_MOUSEMOVE:
      on_mouse_move(window, edits().get(window), mouse_point(lparam));
      return 0;
    case MSG_LBUTTONUP: {
      EditState& s = edits().get(window);
      s.selecting = false;
      if (s.bar_part != ScrollPart::None) {
        s.bar_part = ScrollPart::None;
        show_changes(window, s);
      }
      return 0;
    }
    case MSG_MOUSEWHEEL:
      on_wheel(window, edits().get(window), wparam);
      return 0;

    case EDIT_SETSEL: {
      EditState& s = edits().get(window);
      const int start = clamp_int(wparam);
      const int end = clamp_int(lparam);
      if (start < 0) {
        s.anchor = s.caret;  // -1 as the start removes the selection
      } else {
        s.anchor = s.doc.clamp(start);
        s.caret = end < 0 ? s.doc.length() : s.doc.clamp(end);
      }
      s.goal_x = -1;
      after_caret_move(window, s);
      return 0;
    }
    case EDIT_GETSEL: {
      const EditState& s = edits().get(window);
      return make_param(static_cast<unsigned>(std::min(s.anchor, s.caret)),
                        static_cast<unsigned>(std::max(s.anchor, s.caret)));
    }
    case EDIT_GETLINECOUNT:
      return edits().get(window).doc.line_count();
    case EDIT_LINEINDEX: {
      const EditState& s = edits().get(window);
      const int line = wparam == -1 ? s.doc.line_of(s.caret) : clamp_int(wparam);
      return s.doc.line_start(line);
    }
    case EDIT_LINELENGTH: {
      const EditState& s = edits().get(window);
      if (wparam < 0) return unselected_on_selected_lines(s);
      return s.doc.line_length(s.doc.line_of(clamp_int(wparam)));
    }
    case EDIT_GETLINE:
      return get_line(edits().get(window), wparam, lparam);
    case EDIT_REPLACESEL:
      on_replace_selection(window, edits().get(window), reinterpret_cast<const char*>(lparam));
      return 0;
    case EDIT_LIMITTEXT:
      edits().get(window).limit = wparam > 0 ? clamp_int(wparam) : EDIT_DEFAULT_TEXT_LIMIT;
      return 0;
    case EDIT_LINEFROMCHAR: {
      const EditState& s = edits().get(window);
      return s.doc.line_of(wparam < 0 ? std::min(s.anchor, s.caret) : clamp_int(wparam));
    }
    default:
      return default_window_proc(window, message, wparam, lparam);
  }
}

bool edit_view(const Window* edit, EditView* out) {
  if (!is_window(edit)) return false;
  EditState* s = edits().find(edit);
  if (s == nullptr) return false;
  if (out != nullptr) {
    const Geometry g = geometry_of(edit);
    *out = {s->top, s->scroll_x, g.visible_lines};
  }
  return true;
}

PixelRect edit_text_area(const Window* edit) {
  if (!is_window(edit) || edits().find(edit) == nullptr) return {};
  return geometry_of(edit).text;
}

std::string edit_text(const Window* edit) {
  if (!is_window(edit)) return {};
  EditState* s = edits().find(edit);
  return s != nullptr ? s->doc.text() : std::string();
}

}  // namespace platform
