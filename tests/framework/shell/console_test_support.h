// Helpers for the console tests: post typed input ahead of a read, and read the console back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/shell/print.h"
#include "platform/window/window.h"
#include "tests/support/console_text.h"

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


inline int text_length() {
  return static_cast<int>(
      platform::send_message(console_edit_window(), platform::MSG_GETTEXTLENGTH, 0, 0));
}

}  // namespace console_test
