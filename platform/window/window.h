// The window system: classes with procedures, a tree of windows, a message queue, focus,
// painting into per-top-level back buffers, and the built-in controls' classes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_fwd.h"
#include "platform/raster/draw_context.h"

namespace platform {

using MessageParam = std::intptr_t;
using WindowProc = MessageParam (*)(Window* window, unsigned message, MessageParam wparam,
                                    MessageParam lparam);

constexpr unsigned low_word(MessageParam p) { return static_cast<unsigned>(p) & 0xFFFFu; }
constexpr unsigned high_word(MessageParam p) { return (static_cast<unsigned>(p) >> 16) & 0xFFFFu; }
constexpr MessageParam make_param(unsigned low, unsigned high) {
  return static_cast<MessageParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}

// ---- Messages -------------------------------------------------------------------------------
enum : unsigned {
  MSG_NULL = 0,
  MSG_CREATE,          // lparam: const CreateInfo*; return -1 to refuse creation
  MSG_DESTROY,
  MSG_SIZE,            // lparam: make_param(client width, client height)
  MSG_PAINT,           // call begin_paint / end_paint (the default handling validates)
  MSG_CLOSE,           // default handling destroys the window
  MSG_QUIT,            // only ever returned by peek_message; wparam: exit code
  MSG_ERASEBKGND,      // wparam: DrawContext*; default fills with the class background
  MSG_SETFOCUS,        // wparam: the window that lost the focus (or 0)
  MSG_KILLFOCUS,       // wparam: the window that gets the focus (or 0)
  MSG_SETTEXT,         // lparam: const char*
  MSG_GETTEXTLENGTH,
  MSG_SETCURSOR,
  MSG_MOUSEACTIVATE,
  MSG_KEYDOWN,         // wparam: KEY_ code; lparam: the Latin-1 character the key types (0: none)
  MSG_KEYUP,
  MSG_CHAR,            // wparam: character code (Enter 13, Backspace 8); lparam: repeat count 1
  MSG_COMMAND,         // wparam: make_param(control id, notification); lparam: control Window*
  MSG_HSCROLL,         // wparam: make_param(SCROLL_ code, position); lparam: scroll bar Window*
  MSG_VSCROLL,
  MSG_CTLCOLORSTATIC,  // wparam: DrawContext*; lparam: control; return const Brush* (or 0)
  MSG_CTLCOLOREDIT,    // likewise for an edit control
  MSG_CTLCOLORBTN,     // likewise for a button
  MSG_MOUSEMOVE,       // lparam: make_param(x, y) in client pixels; wparam: buttons held
  MSG_LBUTTONDOWN,
  MSG_LBUTTONUP,
  MSG_LBUTTONDBLCLK,
  MSG_RBUTTONDOWN,
  MSG_RBUTTONUP,
  MSG_RBUTTONDBLCLK,
  MSG_MBUTTONDOWN,
  MSG_MBUTTONUP,
  MSG_MBUTTONDBLCLK,
  MSG_MOUSEWHEEL,      // wparam: make_param(0, signed delta, 120 a notch); lparam: position

  // Edit control.
  EDIT_SETSEL = 0x100,   // wparam: start, lparam: end (-1: end of text)
  EDIT_GETSEL,           // returns make_param(start, end)
  EDIT_GETLINECOUNT,
  EDIT_LINEINDEX,        // wparam: line (-1: the caret's line); returns its first character index or -1
  EDIT_LINELENGTH,       // wparam: a character index; returns the length of that character's line
  EDIT_GETLINE,          // wparam: line; lparam: char*, whose first two bytes hold its capacity;
                         // copies up to that many characters, no NUL; returns the count copied
  EDIT_REPLACESEL,       // lparam: const char*
  EDIT_LIMITTEXT,        // wparam: the new limit in characters (0: the default)
  EDIT_LINEFROMCHAR,     // wparam: character index (-1: the caret's); returns the line

  // Scroll bar control (also available as functions below).
  SCROLL_SETRANGE = 0x140,  // wparam: min, lparam: max
  SCROLL_SETPOS,            // wparam: pos, lparam: redraw flag; returns the previous position
  SCROLL_GETPOS,

  MSG_USER = 0x400,
};

// Mouse buttons held, the wparam of mouse messages.
constexpr unsigned MOUSE_LEFT = 1;
constexpr unsigned MOUSE_RIGHT = 2;
constexpr unsigned MOUSE_MIDDLE = 16;

// Notification codes (high word of MSG_COMMAND's wparam).
constexpr unsigned BUTTON_CLICKED = 0;
constexpr unsigned EDIT_NOTIFY_MAXTEXT = 0x501;

// Scroll codes (low word of MSG_HSCROLL's wparam).
enum : unsigned {
  SCROLL_LINE_LEFT = 0,
  SCROLL_LINE_RIGHT = 1,
  SCROLL_PAGE_LEFT = 2,
  SCROLL_PAGE_RIGHT = 3,
  SCROLL_THUMB_POSITION = 4,
  SCROLL_THUMB_TRACK = 5,
  SCROLL_LEFT = 6,
  SCROLL_RIGHT = 7,
  SCROLL_END = 8,
};

// Key codes.
enum : int {
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_RETURN = 13,
  KEY_SHIFT = 16,
  KEY_CONTROL = 17,
  KEY_ESCAPE = 27,
  KEY_SPACE = 32,
  KEY_PAGE_UP = 33,
  KEY_PAGE_DOWN = 34,
  KEY_END = 35,
  KEY_HOME = 36,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  KEY_DELETE = 46,
  KEY_OTHER = 0xFF,
};

// ---- Styles ---------------------------------------------------------------------------------
enum : unsigned {
  STYLE_CHILD = 1u << 0,
  STYLE_VISIBLE = 1u << 1,
  STYLE_CAPTION = 1u << 2,
  STYLE_SYSMENU = 1u << 3,
  STYLE_MINIMIZEBOX = 1u << 4,
  STYLE_MAXIMIZEBOX = 1u << 5,
  STYLE_SIZEBORDER = 1u << 6,
  STYLE_BORDER = 1u << 7,
  STYLE_GROUP = 1u << 8,
  STYLE_TABSTOP = 1u << 9,
  STYLE_DISABLED = 1u << 10,
  STYLE_VSCROLL = 1u << 11,
  STYLE_HSCROLL = 1u << 12,
  STYLE_OVERLAPPEDWINDOW =
      STYLE_CAPTION | STYLE_SYSMENU | STYLE_SIZEBORDER | STYLE_MINIMIZEBOX | STYLE_MAXIMIZEBOX,

  // Control-specific bits (their meaning depends on the class).
  STATIC_CENTER = 1u << 16,
  EDIT_MULTILINE = 1u << 16,
  EDIT_AUTOVSCROLL = 1u << 17,
  EDIT_AUTOHSCROLL = 1u << 18,
  EDIT_NOHIDESEL = 1u << 19,
  EDIT_WANTRETURN = 1u << 20,
  SCROLLBAR_HORZ = 0,
};

// Nominal frame and caption sizes: a top-level window's outer size minus these is its client
// size, identically on every host. Child windows with STYLE_BORDER lose 1 pixel on each side.
constexpr int FRAME_SIZING_BORDER = 4;  // each side, with STYLE_SIZEBORDER
constexpr int FRAME_FIXED_BORDER = 3;   // each side, top-level without STYLE_SIZEBORDER
constexpr int FRAME_CAPTION = 20;       // with STYLE_CAPTION
constexpr int CHILD_BORDER = 1;

// ---- Classes --------------------------------------------------------------------------------
enum class CursorShape { None, Arrow, IBeam };

struct WindowClass {
  std::string name;
  WindowProc procedure = nullptr;
  Brush background{BrushStyle::Null, 0, {}};  // what default erasing paints
  CursorShape cursor = CursorShape::Arrow;
  bool icon = false;  // the application icon
};

bool register_window_class(const WindowClass& window_class);  // false if the name is taken
bool get_window_class(const std::string& name, WindowClass* out);

// The built-in classes, registered before the first window is made: "button", "static",
// "scrollbar", "edit".

// ---- Windows --------------------------------------------------------------------------------
struct CreateInfo {
  void* create_param;
  const char* class_name;
  const char* title;
  unsigned style;
  int x, y, width, height;  // as given to create_window (outer size for top-level windows)
  Window* parent;
  int control_id;
};

Window* create_window(const char* class_name, const char* title, unsigned style, int x, int y,
                      int width, int height, Window* parent, int control_id, void* create_param);
bool destroy_window(Window* window);  // children first; each gets MSG_DESTROY
bool is_window(const Window* window);  // still alive

enum class ShowCommand { Hide, Show, Normal, Restore };
bool show_window(Window* window, ShowCommand command);  // returns whether it was visible before
bool is_visible(const Window* window);
void update_window(Window* window);  // paints now if anything is invalid
void invalidate_window(Window* window, const PixelRect* client_rect, bool erase);
// The part of the client area a paint would now repaint; empty when there is none.
PixelRect invalid_area(const Window* window);
// Moves the pixels within a client area dy rows down (up when negative), as far as they stay in
// it; the rows they leave keep their pixels, for the caller to ask for what belongs there. What
// of the area was invalid is invalid where its pixels went too. Where the area does not all
// show, nothing is moved and the whole area is made invalid.
void scroll_client(Window* window, const PixelRect& client_area, int dy);
// Outer rectangle for top-level windows, parent-client rectangle for children.
bool move_window(Window* window, int x, int y, int width, int height, bool repaint);
PixelRect client_rect(const Window* window);    // (0, 0, client width, client height)
PixelRect window_rect(const Window* window);    // as last given to create_window / move_window
// The screens' size in the units of window rectangles; false where the host has no screen.
bool screen_size(int* width, int* height);

void set_window_text(Window* window, const char* text);
std::string window_text(const Window* window);
MessageParam set_user_data(Window* window, MessageParam value);  // returns the old value
MessageParam user_data(const Window* window);
Window* parent_window(const Window* window);
Window* top_level_of(Window* window);
int control_id(const Window* window);
unsigned window_style(const Window* window);
const std::string& window_class_name(const Window* window);
WindowProc window_procedure(const Window* window);
Window* find_window(const char* class_name, const char* title);  // top-level, either may be null

// ---- Messages -------------------------------------------------------------------------------
struct Message {
  Window* window = nullptr;
  unsigned id = MSG_NULL;
  MessageParam wparam = 0;
  MessageParam lparam = 0;
};

MessageParam send_message(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
bool post_message(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
void post_quit_message(int exit_code);
// Removes the next message, if any. Before looking it presents what was drawn, and takes in host
// input; when nothing is queued it waits for host input until the next display refresh is due
// (a deadline on a clock of refreshes, so the work done since the last peek counts towards it,
// and a peek that comes a refresh or more after the last one does not wait at all).
bool peek_message(Message* out);
// The same without waiting: for callers that have more to do at once (frames of a hidden view).
bool peek_message_now(Message* out);
bool translate_message(const Message& message);  // key down that types a character -> MSG_CHAR
MessageParam dispatch_message(const Message& message);
MessageParam default_window_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam);
MessageParam call_window_proc(WindowProc procedure, Window* window, unsigned message,
                              MessageParam wparam, MessageParam lparam);

// ---- Focus ----------------------------------------------------------------------------------
// Sends MSG_KILLFOCUS to the old and MSG_SETFOCUS to the new window; focusing a window of another
// top-level window activates that one (its host window takes the keyboard). Returns the old focus.
Window* set_focus(Window* window);
Window* focus_window();

// ---- Painting -------------------------------------------------------------------------------
// Contexts draw into the top-level window's back buffer at the window's client origin, clipped to
// the client area (and the ancestors'); whatever they touch is presented at the next peek.
DrawContext* begin_paint(Window* window);  // erases if asked (MSG_ERASEBKGND) and validates
void end_paint(Window* window, DrawContext* dc);
DrawContext* get_dc(Window* window);       // held until released; follows moves and resizes
void release_dc(Window* window, DrawContext* dc);

void set_cursor(CursorShape shape);

// ---- Scroll bars ----------------------------------------------------------------------------
void set_scroll_range(Window* scroll_bar, int min, int max, bool redraw);
int set_scroll_pos(Window* scroll_bar, int pos, bool redraw);  // returns the previous position
int scroll_pos(const Window* scroll_bar);

}  // namespace platform
