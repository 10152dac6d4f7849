// The X I/O error handler that ends the process without running anything that could touch
// the window system again.
#include "platform/host/sdl/x11_lost_display.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <X11/Xlib.h>

namespace platform::sdl {
namespace {

// Made when the handler is installed, so that the handler itself formats and allocates nothing.
char lost_line[512];
std::size_t lost_line_length = 0;

void write_fully(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a closed or broken standard error: nothing more to try
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

[[noreturn]] void end_now() {
  write_fully(STDERR_FILENO, lost_line, lost_line_length);
  // Not exit(): no static destructor, no atexit handler, no stdio flush may run. Each could
  // wait on the dead connection (or on a full pipe), and what they would tidy dies with the
  // process anyway.
  ::_exit(1);
}

int on_lost_connection(Display*) { end_now(); }

}  // namespace

void end_process_when_display_lost(const char* program_name, const char* display_name) {
  const int length = std::snprintf(lost_line, sizeof lost_line,
                                   "%s: lost the connection to the display \"%s\"\n", program_name,
                                   display_name != nullptr ? display_name : "");
  if (length < 0) {
    lost_line_length = 0;
  } else if (static_cast<std::size_t>(length) < sizeof lost_line) {
    lost_line_length = static_cast<std::size_t>(length);
  } else {
    // A display name too long for the line is cut; the line still ends as a line.
    lost_line_length = sizeof lost_line - 1;
    lost_line[lost_line_length - 1] = '\n';
  }
  XSetIOErrorHandler(on_lost_connection);
}

}  // namespace platform::sdl
