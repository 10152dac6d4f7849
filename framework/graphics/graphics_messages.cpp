// Error and message output of the device layer.
#include "framework/graphics/graphics_messages.h"

#include <string>

#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"

namespace {
// Null while nobody listens, so both output functions test it before each call.
GraphicsMessageObserver message_observer = nullptr;
}

void graphics_message(const char* text) {
  if (text == nullptr) return;
  console_print("%s", text);
  if (message_observer != nullptr) message_observer(text);
}

void graphics_error(const char* where, const char* detail) {
  const std::string text = console_error_text(where, detail);
  console_print("%s", text.c_str());
  // The pointer belongs to the local string and dies with this call, so an observer that keeps the
  // text must copy it.
  if (message_observer != nullptr) message_observer(text.c_str());
}

GraphicsMessageObserver set_graphics_message_observer(GraphicsMessageObserver observer) {
  // Handing back the old observer lets a caller put it in place again afterwards.
  GraphicsMessageObserver previous = message_observer;
  message_observer = observer;
  return previous;
}
