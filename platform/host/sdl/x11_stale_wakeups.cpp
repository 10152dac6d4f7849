// The X error handler that forgives a client message sent to a window already destroyed.
#include "platform/host/sdl/x11_stale_wakeups.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

XErrorHandler previous_handler = nullptr;

int forgive_stale_wakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void tolerate_stale_wakeups() {
  const XErrorHandler current = XSetErrorHandler(forgive_stale_wakeup);
  // A second call must not make the handler its own predecessor.
  if (current != forgive_stale_wakeup) previous_handler = current;
}

}  // namespace platform::sdl
