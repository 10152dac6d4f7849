// The console window, its edit control, console output and line input, and program_exit.
#include "framework/shell/print.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/graphics/init_gc.h"
#include "framework/shell/exit_steps.h"
#include "framework/shell/run_control.h"
#include "framework/shell/shortcut_keys.h"
#include "platform/process/line_source.h"
#include "platform/process/process.h"
#include "platform/text/text_encoding.h"
#include "platform/window/controls/controls.h"

using platform::MessageParam;
using platform::Window;

namespace {

// Posted to the console to take the focus back once a focus change in progress has finished;
// taking it back from inside the kill-focus handler would re-enter that change.
constexpr unsigned CONSOLE_TAKE_FOCUS = platform::MSG_USER + 1;
constexpr int CONSOLE_LINE_CAPACITY = CONSOLE_LINE_SIZE - 1;
// How long a read without a display waits for standard input before it handles messages again.
constexpr int kHeadlessInputWaitMs = 10;

Window* console = nullptr;
Window* console_edit = nullptr;
int console_x = 0, console_y = 0;
int console_width = 150, console_height = 400;
ConsoleState state = CONSOLE_IDLE;
int input_start = 0;
char console_line[CONSOLE_LINE_SIZE];
char* typed_text = console_line;
platform::WindowProc standard_edit_proc = nullptr;
// The left button went down on one of the edit control's scroll bars and is still held.
bool scroll_bar_held = false;
bool echo = false;  // console_echo_to_standard_output

// Standard output gets the text as the console does, flushed so that it keeps pace with the run.
void echo_text(const char* text, std::size_t length) {
  if (!echo || length == 0) return;
  std::fwrite(text, 1, length, stdout);
  std::fflush(stdout);
}
const platform::Brush black_brush{platform::BrushStyle::Solid, platform::rgb(0, 0, 0), {}};

// Lines typed into the console on the user's behalf (the input file).
struct InputFeed {
  bool configured = false;  // false: decide from standard input at the first read
  bool active = false;      // false: the keyboard only
  bool ended = false;       // the source has ended
  platform::LineSource source;
  // Set for a run without a display, where no keyboard can take over: reads wait for the source
  // itself, and its end while a read waits is handed to this.
  void (*on_end)() = nullptr;
};
InputFeed feed;

MessageParam send_edit(unsigned message, MessageParam wparam = 0, MessageParam lparam = 0) {
  return platform::send_message(console_edit, message, wparam, lparam);
}

int edit_text_length() { return static_cast<int>(send_edit(platform::MSG_GETTEXTLENGTH)); }

void caret_to_end() {
  const int length = edit_text_length();
  send_edit(platform::EDIT_SETSEL, length, length);
}

bool printable(char32_t c) { return c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0); }

// Types one line of the input file as a person would: its characters (one byte each, or UTF-8
// when the program reads UTF-8), then Enter. What a person could not type is left out; a tab
// becomes a blank. The console line holds no more than its capacity in bytes, so the rest of a
// longer line is not typed.
void type_line(const std::string& line) {
  int count = 0;
  platform::CharacterReader characters(line.data(), static_cast<int>(line.size()));
  char bytes[4];
  for (char32_t c = 0; characters.next(&c);) {
    if (c == '\t') c = ' ';
    if (!printable(c)) continue;
    const int size = platform::write_character(c, bytes);
    if (count + size > CONSOLE_LINE_CAPACITY) break;
    send_edit(platform::MSG_CHAR, c, 1);
    count += size;
    if (console_edit == nullptr || state != CONSOLE_READING) return;
  }
  if (console_edit != nullptr) send_edit(platform::MSG_CHAR, platform::KEY_RETURN, 1);
}

void feed_input_line() {
  if (!feed.configured) {
    feed.configured = true;
    if (!platform::is_terminal(0)) {
      feed.source = platform::LineSource::from_fd(0);
      feed.active = true;
    }
  }
  if (!feed.active) return;
  std::string line;
  switch (feed.source.next_line(&line)) {
    case platform::LineSource::Status::Pending: return;
    case platform::LineSource::Status::End:
      feed.active = false;
      feed.ended = true;
      return;
    case platform::LineSource::Status::Line: type_line(line); return;
  }
}

// The user ended the line: take the edit control's last line and end the read.
void take_last_line() {
  const int lines = static_cast<int>(send_edit(platform::EDIT_GETLINECOUNT));
  const int last = lines > 0 ? lines - 1 : 0;
  int line_start = static_cast<int>(send_edit(platform::EDIT_LINEINDEX, last));
  if (line_start < 0) line_start = 0;
  const std::uint16_t capacity = CONSOLE_LINE_CAPACITY;
  std::memcpy(console_line, &capacity, sizeof capacity);
  int count = static_cast<int>(
      send_edit(platform::EDIT_GETLINE, last, reinterpret_cast<MessageParam>(console_line)));
  count = count < 0 ? 0 : count > CONSOLE_LINE_CAPACITY ? CONSOLE_LINE_CAPACITY : count;
  // A line cut at the capacity keeps whole characters only (a UTF-8 sequence is not split).
  if (count > 0) {
    const int last_start = platform::character_start_before(console_line, count);
    char32_t c = 0;
    if (platform::read_character(console_line + last_start, count - last_start, &c) != count - last_start) {
      count = last_start;
    }
  }
  console_line[count] = '\0';
  // The read began at input_start. If output printed during the read moved the last line past
  // it, or a long prompt put it beyond what the line holds, the offset is kept within the text
  // taken, so the pointer never leaves console_line.
  int offset = input_start - line_start;
  offset = offset < 0 ? 0 : offset > count ? count : offset;
  typed_text = console_line + offset;
  state = CONSOLE_IDLE;
}

// The edit control is full: drop the older half of its lines.
void trim_console() {
  const ConsoleState saved = state;
  state = CONSOLE_IDLE;
  const int lines = static_cast<int>(send_edit(platform::EDIT_GETLINECOUNT));
  int cut = static_cast<int>(send_edit(platform::EDIT_LINEINDEX, lines / 2));
  // One huge line has no older half of lines; drop its older half of characters instead, or
  // the console would stay full and refuse every further character.
  if (cut <= 0) cut = edit_text_length() / 2;
  send_edit(platform::EDIT_SETSEL, 0, cut);
  send_edit(platform::EDIT_REPLACESEL, 0, reinterpret_cast<MessageParam>(""));
  caret_to_end();
  // A read in progress began at input_start; keep it pointing at the same text.
  input_start = input_start > cut ? input_start - cut : 0;
  state = saved;
}

void handle(const platform::Message& message) {
  if (message.id == platform::MSG_QUIT || handle_shortcut_key(message)) return;
  platform::translate_message(message);
  platform::dispatch_message(message);
}

[[noreturn]] void assertion_failed(const char* expression, int line, const char* function) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", __FILE__, line, function,
               expression);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

// Checked in every build: a null string or format is a programming error that must not reach
// the scan, where it would be undefined.
#define CONSOLE_CHECK(expression) \
  ((expression) ? static_cast<void>(0) : assertion_failed(#expression, __LINE__, __func__))

void register_console_classes() {
  platform::WindowClass existing;
  if (!platform::get_window_class("Console", &existing)) {
    platform::WindowClass console_class;
    console_class.name = "Console";
    console_class.procedure = console_window_proc;
    console_class.background = platform::Brush{platform::BrushStyle::Solid, platform::rgb(255, 255, 255), {}};
    console_class.cursor = platform::CursorShape::Arrow;
    console_class.icon = true;
    platform::register_window_class(console_class);
  }
  platform::WindowClass edit_class;
  if (platform::get_window_class("edit", &edit_class)) {
    standard_edit_proc = edit_class.procedure;
    if (!platform::get_window_class("ConsoleEdit", &existing)) {
      edit_class.name = "ConsoleEdit";
      edit_class.procedure = console_edit_proc;
      platform::register_window_class(edit_class);
    }
  }
}

void console_open(int x, int y, int width, int height) {
  if (console != nullptr) return;
  if (width != 0 && height != 0) {
    console_width = width;
    console_height = height;
  }
  console_x = x;
  console_y = y;
  register_console_classes();
  Window* window = platform::create_window(
      "Console", "Console",
      platform::STYLE_CAPTION | platform::STYLE_SYSMENU | platform::STYLE_SIZEBORDER |
          platform::STYLE_MAXIMIZEBOX,
      console_x, console_y, console_width, console_height, nullptr, 0, nullptr);
  if (window == nullptr) return;
  console = window;
  platform::show_window(window, platform::ShowCommand::Show);
  platform::update_window(window);
}

int console_print(const char* format, ...) {
  console_open(0, 0, 0, 0);
  va_list values, again;
  va_start(values, format);
  va_copy(again, values);
  char buffer[CONSOLE_PRINT_BUFFER];
  const int length = std::vsnprintf(buffer, sizeof buffer, format, values);
  va_end(values);
  const char* text = buffer;
  std::unique_ptr<char[]> long_text;
  if (length >= CONSOLE_PRINT_BUFFER) {
    long_text.reset(new char[static_cast<std::size_t>(length) + 1]);
    std::vsnprintf(long_text.get(), static_cast<std::size_t>(length) + 1, format, again);
    text = long_text.get();
  }
  va_end(again);
  if (length < 0 || console_edit == nullptr) return length;

  // A print made by a window handler during a read must not end that read.
  const ConsoleState before = state;
  state = CONSOLE_WRITING;
  caret_to_end();
  // Every character is typed as it is (a byte, or a UTF-8 sequence when the program reads
  // UTF-8), up to the first NUL (a "%c" of 0 ends the text shown, though it still counts in the
  // length returned); the edit control starts a line at either line-break character, so "\r\n"
  // is two breaks.
  const int end = static_cast<int>(strnlen(text, static_cast<std::size_t>(length)));
  int shown = 0;
  while (shown < end && console_edit != nullptr) {
    char32_t c = 0;
    shown += platform::read_character(text + shown, end - shown, &c);
    send_edit(platform::MSG_CHAR, c, 1);
  }
  echo_text(text, static_cast<std::size_t>(shown));
  state = before == CONSOLE_READING ? CONSOLE_READING : CONSOLE_IDLE;
  return length;
}

char* console_read_line() {
  console_open(0, 0, 0, 0);
  console_line[0] = '\0';
  typed_text = console_line;
  if (console_edit == nullptr) return typed_text;
  state = CONSOLE_READING;
  input_start = edit_text_length();
  platform::set_focus(console);
  while (state == CONSOLE_READING) {
    if (console_edit == nullptr) {  // the console went away during the read
      state = CONSOLE_IDLE;
      break;
    }
    feed_input_line();
    if (feed.on_end != nullptr) {
      if (feed.ended) feed.on_end();
      // Nothing else can type: wait for the input itself (a slow pipe) rather than spin.
      if (state == CONSOLE_READING && feed.active) feed.source.wait_for_input(kHeadlessInputWaitMs);
    }
    platform::Message message;
    if (platform::peek_message(&message)) handle(message);
  }
  if (echo) {
    echo_text(typed_text, std::strlen(typed_text));
    echo_text("\n", 1);
  }
  return typed_text;
}

void console_echo_to_standard_output() { echo = true; }

int console_vscan(const char* string, const char* format, va_list args) {
  CONSOLE_CHECK(string != NULL);
  CONSOLE_CHECK(format != NULL);
  return std::vsscanf(string, format, args);
}

int console_scan(const char* format, ...) {
  console_open(0, 0, 0, 0);
  const char* line = console_read_line();
  va_list targets;
  va_start(targets, format);
  const int result = console_vscan(line, format, targets);
  va_end(targets);
  return result;
}

void console_set_idle() { state = CONSOLE_IDLE; }
void console_set_writing() { state = CONSOLE_WRITING; }
ConsoleState console_state() { return state; }
void console_set_state(ConsoleState new_state) { state = new_state; }

Window* console_window() { return console; }
Window* console_edit_window() { return console_edit; }

void console_set_input_fd(int fd) {
  feed.configured = true;
  feed.ended = false;
  feed.on_end = nullptr;
  feed.source = platform::LineSource::from_fd(fd);
  feed.active = fd >= 0;
}

void console_set_input_text(const char* text) {
  feed.configured = true;
  feed.ended = false;
  feed.on_end = nullptr;
  feed.source = platform::LineSource::from_text(text != nullptr ? text : "");
  feed.active = true;
}

void console_set_input_keyboard() {
  feed.configured = true;
  feed.ended = false;
  feed.on_end = nullptr;
  feed.source = platform::LineSource();
  feed.active = false;
}

void console_set_headless_input(void (*on_end)()) {
  feed.configured = true;
  feed.source = platform::LineSource::from_fd(0);
  feed.active = true;
  feed.ended = false;
  feed.on_end = on_end;
}

void program_exit(int code) {
  code = run_exit_steps(code);
  release_graphics_resources();
  platform::exit_process(code);
}

MessageParam console_window_proc(Window* window, unsigned message, MessageParam wparam,
                                 MessageParam lparam) {
  switch (message) {
    case platform::MSG_CREATE: {
      console = window;
      const platform::PixelRect client = platform::client_rect(window);
      console_edit = platform::create_window(
          "ConsoleEdit", "",
          platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_VSCROLL |
              platform::STYLE_HSCROLL | platform::EDIT_MULTILINE | platform::EDIT_AUTOVSCROLL |
              platform::EDIT_AUTOHSCROLL | platform::EDIT_NOHIDESEL | platform::EDIT_WANTRETURN,
          0, 0, client.right - client.left, client.bottom - client.top, window, 0, nullptr);
      return 0;
    }
    case platform::MSG_SIZE:
      if (console_edit != nullptr) {
        platform::move_window(console_edit, 0, 0, static_cast<int>(platform::low_word(lparam)),
                              static_cast<int>(platform::high_word(lparam)), true);
      }
      return 0;
    case platform::MSG_SETFOCUS:
      if (console_edit != nullptr) platform::set_focus(console_edit);
      return 0;
    case CONSOLE_TAKE_FOCUS:
      if (state == CONSOLE_READING && console_edit != nullptr &&
          platform::focus_window() != console_edit) {
        platform::set_focus(window);
      }
      return 0;
    case platform::MSG_CLOSE:
      // Closing the console ends the whole program: should an installed quit return (a test's
      // does), the plain one ends it, so this case never goes on to the next.
      call_quit_program();
      quit_program();
    case platform::MSG_DESTROY:
      console = nullptr;
      console_edit = nullptr;
      return platform::default_window_proc(window, message, wparam, lparam);
    case platform::MSG_COMMAND:
      if (platform::high_word(wparam) == platform::EDIT_NOTIFY_MAXTEXT && console_edit != nullptr &&
          reinterpret_cast<Window*>(lparam) == console_edit) {
        trim_console();
        return 0;
      }
      break;
    case platform::MSG_CTLCOLOREDIT: {
      auto* dc = reinterpret_cast<platform::DrawContext*>(wparam);
      if (dc != nullptr) {
        dc->text_color = platform::rgb(255, 255, 255);
        dc->background_color = black_brush.color;
      }
      return reinterpret_cast<MessageParam>(&black_brush);
    }
    default:
      break;
  }
  return platform::default_window_proc(window, message, wparam, lparam);
}

MessageParam console_edit_proc(Window* window, unsigned message, MessageParam wparam,
                               MessageParam lparam) {
  switch (message) {
    case platform::MSG_CREATE:
      state = CONSOLE_IDLE;
      scroll_bar_held = false;
      break;
    case platform::MSG_KILLFOCUS:
      if (state == CONSOLE_READING) {
        if (console != nullptr) platform::post_message(console, CONSOLE_TAKE_FOCUS, 0, 0);
        return 0;
      }
      break;
    case platform::MSG_LBUTTONDOWN:
    case platform::MSG_LBUTTONDBLCLK: {
      // The scroll bars are not text: they scroll with the mouse as anywhere else. A press on the
      // text itself is swallowed, so the caret stays at the end.
      const platform::PixelPoint at{static_cast<short>(platform::low_word(lparam)),
                                    static_cast<short>(platform::high_word(lparam))};
      const platform::PixelRect text = platform::edit_text_area(window);
      if (at.x >= text.left && at.x < text.right && at.y >= text.top && at.y < text.bottom) return 0;
      scroll_bar_held = true;
      break;
    }
    case platform::MSG_MOUSEMOVE:
      if (!scroll_bar_held) return 0;
      break;
    case platform::MSG_LBUTTONUP:
      if (!scroll_bar_held) return 0;
      scroll_bar_held = false;
      break;
    case platform::MSG_MOUSEACTIVATE:
    case platform::MSG_RBUTTONDOWN:
    case platform::MSG_RBUTTONUP:
    case platform::MSG_RBUTTONDBLCLK:
    case platform::MSG_MBUTTONDOWN:
    case platform::MSG_MBUTTONUP:
    case platform::MSG_MBUTTONDBLCLK:
    case platform::MSG_KEYDOWN:
    case platform::MSG_KEYUP:
      return 0;
    case platform::MSG_SETCURSOR:
      platform::set_cursor(platform::CursorShape::Arrow);
      return 1;
    case platform::MSG_CHAR:
      if (state == CONSOLE_IDLE) return 0;
      if (state == CONSOLE_READING) {
        if (wparam == platform::KEY_BACKSPACE) {
          const int length = static_cast<int>(
              platform::call_window_proc(standard_edit_proc, window, platform::MSG_GETTEXTLENGTH, 0, 0));
          if (length <= input_start) return 0;
        } else if (wparam == platform::KEY_RETURN || wparam == '\n') {
          take_last_line();
          wparam = platform::KEY_RETURN;
        }
      }
      break;
    default:
      break;
  }
  if (standard_edit_proc == nullptr) return platform::default_window_proc(window, message, wparam, lparam);
  return platform::call_window_proc(standard_edit_proc, window, message, wparam, lparam);
}
