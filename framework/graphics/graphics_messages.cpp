// Error and message output of the device layer.
#include "framework/graphics/graphics_messages.h"

#include <string>

#include "framework/shell/print.h"

namespace {
GraphicsMessageObserver message_observer = nullptr;
}

void graphics_message(const char* text) {
  if (text == nullptr) return;
  console_print("%s", text);
  if (message_observer != nullptr) message_observer(text);
}

void graphics_error(const char* where, const char* detail) {
  if (where == nullptr) where = "";
  if (detail == nullptr) detail = "";
  console_print("Error: %s: %s.\n", where, detail);
  if (message_observer != nullptr) {
    std::string text = "Error: ";
    text += where;
    text += ": ";
    text += detail;
    text += ".\n";
    message_observer(text.c_str());
  }
}

GraphicsMessageObserver set_graphics_message_observer(GraphicsMessageObserver observer) {
  GraphicsMessageObserver previous = message_observer;
  message_observer = observer;
  return previous;
}
