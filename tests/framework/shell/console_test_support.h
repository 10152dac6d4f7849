// Helpers for the console tests: post typed input ahead of a read, and read the console back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/shell/print.h"
#include "platform/window/window.h"

namespace console_test {

// Queues characters for the console's edit control; a read in progress takes them in order.
inline void post_chars(const std::string& text) {
  for (unsigned char c : text) {
    platform::post_message(console_edit_window(), platform::MSG_CHAR, c == '\n' ? 13 : c, 1);
  }
}

inline void post_to_edit(unsigned message, platform::MessageParam wparam,
                         platform::MessageParam lparam) {
  platform::post_message(console_edit_window(), message, wparam, lparam);
}

// Handles everything queued, the way an idle moment of a program would.
inline void drain_messages() {
  platform::Message message;
  while (platform::peek_message(&message)) {
    platform::translate_message(message);
    platform::dispatch_message(message);
  }
}

// The console's text with "\n" between lines.
inline std::string console_text() {
  platform::Window* edit = console_edit_window();
  if (edit == nullptr) return "";
  std::string text;
  const int lines = static_cast<int>(platform::send_message(edit, platform::EDIT_GETLINECOUNT, 0, 0));
  for (int i = 0; i < lines; ++i) {
    static char buffer[40000];
    const std::uint16_t capacity = sizeof buffer - 1;
    std::memcpy(buffer, &capacity, sizeof capacity);
    const auto n = platform::send_message(edit, platform::EDIT_GETLINE, i,
                                          reinterpret_cast<platform::MessageParam>(buffer));
    text.append(buffer, static_cast<std::size_t>(n));
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

inline int text_length() {
  return static_cast<int>(
      platform::send_message(console_edit_window(), platform::MSG_GETTEXTLENGTH, 0, 0));
}

}  // namespace console_test
