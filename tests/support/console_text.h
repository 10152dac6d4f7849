// Reads the console back for tests: its whole text, with "\n" between lines.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/shell/print.h"
#include "platform/window/window.h"

namespace console_test {

inline std::string console_text() {
  platform::Window* edit = console_edit_window();
  if (edit == nullptr) return "";
  std::string text;
  const int lines = static_cast<int>(platform::send_message(edit, platform::EDIT_GETLINECOUNT, 0, 0));
  // The edit control holds at most about 32 000 characters, so one buffer of that size fits any
  // line; its first two bytes carry the capacity, as the line read expects.
  std::vector<char> buffer(40000);
  for (int i = 0; i < lines; ++i) {
    const std::uint16_t capacity = static_cast<std::uint16_t>(buffer.size() - 1);
    std::memcpy(buffer.data(), &capacity, sizeof capacity);
    const auto n = platform::send_message(edit, platform::EDIT_GETLINE, i,
                                          reinterpret_cast<platform::MessageParam>(buffer.data()));
    text.append(buffer.data(), static_cast<std::size_t>(n));
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

}  // namespace console_test
