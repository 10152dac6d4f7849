// Shared fixture for the window-system tests: a window class whose procedure records every
// message and lets a test answer some of them, on a freshly reset headless host.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"

namespace window_test {

using platform::MessageParam;
using platform::Window;

// Gives each test windows whose messages can be observed and steered. Windows made by top and
// child share one window class, and its procedure logs a message, offers it to the test's answer
// function and falls back to the default handling when that gives no value. The log and the answer
// are process-wide and outlive a test, so SetUp and TearDown clear them together with the host.
// Tests read the log directly or through trace, which turns it into short strings that are easy to
// compare.
struct Recorded {
  Window* window;
  unsigned message;
  MessageParam wparam;
  MessageParam lparam;
};

using Answer = std::function<std::optional<MessageParam>(Window*, unsigned, MessageParam, MessageParam)>;

// A static inside an inline function gives one log for the whole program, even when several test
// files include this header. The window pointers in it may outlive their windows, so use them for
// comparison only.
inline std::vector<Recorded>& recorded() {
  static std::vector<Recorded> log;
  return log;
}

inline Answer& answer() {
  static Answer a;
  return a;
}

inline MessageParam recording_proc(Window* w, unsigned m, MessageParam wp, MessageParam lp) {
  // Logged before it is answered, so answered messages appear too, and a message sent while this
  // one is being handled comes after it.
  recorded().push_back({w, m, wp, lp});
  // Calling an empty std::function would throw, and the answer is empty unless a test sets one.
  if (answer()) {
    // What counts is whether there is a value, not which: 0 is a full answer and suppresses the
    // default handling.
    if (const auto result = answer()(w, m, wp, lp)) return *result;
  }
  return platform::default_window_proc(w, m, wp, lp);
}

// Background of the recording class: what default erasing paints.
constexpr platform::ColorValue kBackground = platform::rgb(210, 180, 140);

inline void register_test_class() {
  platform::WindowClass c;
  c.name = "RecordingWindow";
  c.procedure = recording_proc;
  c.background = platform::Brush{platform::BrushStyle::Solid, kBackground, {}};
  platform::register_window_class(c);  // false after the first test: already there
}

inline const char* message_name(unsigned m) {
  switch (m) {
    case platform::MSG_CREATE: return "CREATE";
    case platform::MSG_DESTROY: return "DESTROY";
    case platform::MSG_SIZE: return "SIZE";
    case platform::MSG_PAINT: return "PAINT";
    case platform::MSG_CLOSE: return "CLOSE";
    case platform::MSG_ERASEBKGND: return "ERASE";
    case platform::MSG_SETFOCUS: return "SETFOCUS";
    case platform::MSG_KILLFOCUS: return "KILLFOCUS";
    case platform::MSG_SETTEXT: return "SETTEXT";
    case platform::MSG_SETCURSOR: return "SETCURSOR";
    case platform::MSG_MOUSEACTIVATE: return "MOUSEACTIVATE";
    case platform::MSG_KEYDOWN: return "KEYDOWN";
    case platform::MSG_KEYUP: return "KEYUP";
    case platform::MSG_CHAR: return "CHAR";
    case platform::MSG_MOUSEMOVE: return "MOUSEMOVE";
    case platform::MSG_LBUTTONDOWN: return "LDOWN";
    case platform::MSG_LBUTTONUP: return "LUP";
    case platform::MSG_RBUTTONDOWN: return "RDOWN";
    case platform::MSG_RBUTTONUP: return "RUP";
    case platform::MSG_MOUSEWHEEL: return "WHEEL";
    // Messages without a name of their own share these two labels, so a trace cannot tell them
    // apart.
    default: return m >= platform::MSG_USER ? "USER" : "OTHER";
  }
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::reset();
    register_test_class();
    answer() = nullptr;
    // Cleared after the reset, so that nothing logged during the reset counts towards the test.
    recorded().clear();
  }
  void TearDown() override {
    // Answers capture locals of the test body by reference, and these are gone by now. The answer
    // is therefore dropped before the reset, so that no message delivered during it can reach
    // them.
    answer() = nullptr;
    platform::headless::reset();
    recorded().clear();
  }

  // The default outer size of 208 x 128 leaves a 200 x 100 client area with the overlapped style.
  // The default style lacks STYLE_VISIBLE, so a test that needs painting has to add it.
  static Window* top(const char* title = "top", unsigned style = platform::STYLE_OVERLAPPEDWINDOW,
                     int width = 208, int height = 128, void* param = nullptr) {
    return platform::create_window("RecordingWindow", title, style, 10, 20, width, height, nullptr, 0,
                                   param);
  }
  static Window* child(Window* parent, int x, int y, int w, int h, int id = 1, unsigned extra = 0) {
    return platform::create_window("RecordingWindow", "", platform::STYLE_CHILD | platform::STYLE_VISIBLE | extra,
                                   x, y, w, h, parent, id, nullptr);
  }

  // "window-label:MESSAGE" for the messages of interest, in order.
  static std::vector<std::string> trace(const std::vector<std::pair<Window*, std::string>>& labels,
                                        const std::vector<unsigned>& only) {
    std::vector<std::string> out;
    for (const Recorded& r : recorded()) {
      // An empty filter keeps all messages.
      bool wanted = only.empty();
      for (unsigned m : only) wanted = wanted || m == r.message;
      if (!wanted) continue;
      // Stays "?" for a window without a label, so unexpected windows show up in the comparison
      // and are not dropped.
      std::string who = "?";
      for (const auto& [w, label] : labels) {
        if (w == r.window) who = label;
      }
      out.push_back(who + ":" + message_name(r.message));
    }
    return out;
  }
};

}  // namespace window_test
