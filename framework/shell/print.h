// The console: a window of white-on-black text where programs print and users type lines.
#pragma once

#include <cstdarg>

#include "platform/window/window.h"

enum ConsoleState {
  CONSOLE_IDLE = 0,     // typing is ignored
  CONSOLE_WRITING = 1,  // the program is inserting output
  CONSOLE_READING = 2,  // the user is typing an input line
};

// Console line buffer size; a line taken at Enter keeps at most CONSOLE_LINE_SIZE - 1 characters.
constexpr int CONSOLE_LINE_SIZE = 400;
// console_print formats into this many characters first; longer output is formatted again on the
// heap and fed whole, so nothing is lost.
constexpr int CONSOLE_PRINT_BUFFER = 1000;

// Creates the console window (once). Width and height replace the stored size when both are
// nonzero; the size starts as 150 x 400.
void console_open(int x, int y, int width, int height);

int console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
int console_scan(const char* format, ...) __attribute__((format(scanf, 1, 2)));
// Waits (handling window messages) until a line is ended; returns the text typed after the
// point where the read began. The text lives until the next read.
char* console_read_line();
int console_vscan(const char* string, const char* format, va_list args)
    __attribute__((format(scanf, 2, 0)));

// From now on, what the console shows as it is written (printed text, and each line typed with
// its end) goes to standard output too: a run without a display then shows what the program said.
void console_echo_to_standard_output();

void console_set_idle();
void console_set_writing();
ConsoleState console_state();
void console_set_state(ConsoleState state);

// The console window and its edit control, or null while they do not exist.
platform::Window* console_window();
platform::Window* console_edit_window();

// Where console reads take their lines from besides the keyboard. By default, when standard
// input is not a terminal, each read types the next line of standard input into the console;
// at end of input reads wait for the keyboard again.
void console_set_input_fd(int fd);            // the descriptor is not closed by the console
void console_set_input_text(const char* text);  // lines of this text, then the keyboard
void console_set_input_keyboard();            // the keyboard only
// For a run without a display, where nothing else can type: reads take the lines of standard
// input even when it is a terminal, wait for it when no line has arrived, and call on_end when
// it has ended while a read waits (on_end is expected to end the program).
void console_set_headless_input(void (*on_end)());

// Runs the exit steps (exit_steps.h), releases the graphics resources and ends the process with
// the exit code the steps leave.
[[noreturn]] void program_exit(int code);

// Window procedures of the classes "Console" and "ConsoleEdit".
platform::MessageParam console_window_proc(platform::Window* window, unsigned message,
                                           platform::MessageParam wparam,
                                           platform::MessageParam lparam);
platform::MessageParam console_edit_proc(platform::Window* window, unsigned message,
                                         platform::MessageParam wparam,
                                         platform::MessageParam lparam);

// Registers "Console" and then "ConsoleEdit" (a copy of "edit" with console_edit_proc). Start-up
// calls it in its order; console_open calls it itself when start-up has not. Safe to repeat.
void register_console_classes();
