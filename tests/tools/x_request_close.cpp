// Asks an X window to close the way a window manager does: a WM_DELETE_WINDOW client message.
// Usage: x_request_close WINDOW-ID (decimal, or hexadecimal with 0x). Exit 0 once the server
// has the message; 1 on bad usage, no display, or a window that does not exist.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool x_failed = false;

int note_error(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 1;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != 0 || id == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open the display \"%s\"\n", argv[0], name != nullptr ? name : "");
    return 1;
  }
  XSetErrorHandler(note_error);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, id, False, NoEventMask, &event);
  // The round trip makes any error for a bad window arrive before we answer.
  XSync(display, False);
  XCloseDisplay(display);
  if (x_failed) {
    std::fprintf(stderr, "%s: no such window: %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
