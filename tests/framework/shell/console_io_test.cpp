// The console on the headless host: output, line editing, reads and scans, and the text limit.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "framework/shell/print.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/controls.h"
#include "platform/window/window.h"
#include "tests/framework/shell/console_test_support.h"

namespace {

using console_test::console_text;
using console_test::drain_messages;
using console_test::post_chars;
using console_test::post_to_edit;
using console_test::text_length;

class ConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    console_set_input_keyboard();
    console_open(10, 10, 400, 300);
    ASSERT_NE(console_edit_window(), nullptr);
  }
  void TearDown() override {
    if (console_window() != nullptr) platform::destroy_window(console_window());
    drain_messages();
    EXPECT_EQ(console_window(), nullptr);
    EXPECT_EQ(console_edit_window(), nullptr);
  }
};

TEST_F(ConsoleTest, PrintAppendsAtTheEndAndReturnsTheLength) {
  EXPECT_EQ(console_state(), CONSOLE_IDLE);
  EXPECT_EQ(console_print("How many vertices?\n"), 19);
  EXPECT_EQ(console_text(), "How many vertices?\n");
  // Even with the caret moved away, output goes to the end.
  platform::send_message(console_edit_window(), platform::EDIT_SETSEL, 0, 0);
  EXPECT_EQ(console_print("%d %s", 42, "%n%s"), 7);  // outside text is data, never a format
  EXPECT_EQ(console_text(), "How many vertices?\n42 %n%s");
  const auto selection = platform::send_message(console_edit_window(), platform::EDIT_GETSEL, 0, 0);
  EXPECT_EQ(platform::low_word(selection), unsigned(text_length()));
  EXPECT_EQ(platform::high_word(selection), unsigned(text_length()));
  EXPECT_EQ(console_state(), CONSOLE_IDLE);
}

TEST_F(ConsoleTest, PrintTypesEveryCharacterUpToTheFirstNul) {
  // Each line-break character is a break of its own, a carriage return too.
  EXPECT_EQ(console_print("a\rb\r\nc\n"), 7);
  EXPECT_EQ(console_text(), "a\nb\n\nc\n");
  // A NUL formatted into the text ends what is shown; the length still counts all of it.
  EXPECT_EQ(console_print("x%cy\n", 0), 4);
  EXPECT_EQ(console_text(), "a\nb\n\nc\nx");
}

TEST_F(ConsoleTest, OutputLongerThanTheBufferIsPrintedWhole) {
  std::string long_text;
  for (int i = 0; i < 2500; ++i) long_text += static_cast<char>('a' + i % 26);
  EXPECT_EQ(console_print("[%s]\n", long_text.c_str()), 2503);
  EXPECT_EQ(console_text(), "[" + long_text + "]\n");
}

TEST_F(ConsoleTest, ReadTakesTheTypedTextAndBackspaceStopsAtThePrompt) {
  console_print("How many vertices?\n");
  post_chars(std::string("\b") + "12\b\b\b\b7\n");
  EXPECT_STREQ(console_read_line(), "7");
  EXPECT_EQ(console_state(), CONSOLE_IDLE);
  EXPECT_EQ(console_text(), "How many vertices?\n7\n");

  console_print("> ");  // a prompt on the same line is not part of the typed text
  post_chars("ab\b\bcd\n");
  EXPECT_STREQ(console_read_line(), "cd");
  EXPECT_EQ(console_text(), "How many vertices?\n7\n> cd\n");
}

TEST_F(ConsoleTest, ScanParsesOneLine) {
  int value = 99;
  post_chars("7\n");
  EXPECT_EQ(console_scan("%d", &value), 1);
  EXPECT_EQ(value, 7);
  post_chars("\n");  // an empty line is the end of the input for the scan
  EXPECT_EQ(console_scan("%d", &value), EOF);
  EXPECT_EQ(value, 7);
  double x = 1, y = 1;
  post_chars("0.5 0.25 9\n");
  EXPECT_EQ(console_scan("%lf %lf", &x, &y), 2);
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(y, 0.25);
  post_chars("x 3\n");  // no match: the targets keep their values
  EXPECT_EQ(console_scan("%d", &value), 0);
  EXPECT_EQ(value, 7);
}

TEST_F(ConsoleTest, ClicksAndCaretKeysDoNotMoveTheCaret) {
  console_print("prompt\n");
  post_chars("1");
  post_to_edit(platform::MSG_LBUTTONDOWN, 0, platform::make_param(1, 1));
  post_to_edit(platform::MSG_LBUTTONUP, 0, platform::make_param(1, 1));
  post_to_edit(platform::MSG_LBUTTONDBLCLK, 0, platform::make_param(1, 1));
  for (int key : {platform::KEY_LEFT, platform::KEY_HOME, platform::KEY_UP, platform::KEY_DELETE}) {
    post_to_edit(platform::MSG_KEYDOWN, key, 0);
    post_to_edit(platform::MSG_KEYUP, key, 0);
  }
  post_chars("2\n");
  EXPECT_STREQ(console_read_line(), "12");
  EXPECT_EQ(console_text(), "prompt\n12\n");
}

TEST_F(ConsoleTest, TheScrollBarsScrollWithTheMouseWhileTheCaretStaysAtTheEnd) {
  for (int i = 0; i < 100; ++i) console_print("line %d\n", i);
  platform::Window* edit = console_edit_window();
  namespace headless = platform::headless;
  auto first_line = [&] {
    drain_messages();
    platform::EditView view;
    EXPECT_TRUE(platform::edit_view(edit, &view));
    return view.first_line;
  };
  auto caret_at_end = [&] {
    const auto selection = platform::send_message(edit, platform::EDIT_GETSEL, 0, 0);
    return platform::low_word(selection) == unsigned(text_length()) &&
           platform::high_word(selection) == unsigned(text_length());
  };
  const platform::PixelRect text = platform::edit_text_area(edit);
  const platform::PixelRect client = platform::client_rect(edit);
  const int bar_x = (text.right + client.right) / 2;  // the vertical bar, right of the text
  const int at_end = first_line();
  ASSERT_GT(at_end, 10);

  // At the end the thumb stands at the bottom of the trough; dragged to the top, it shows the
  // first line.
  headless::press(edit, bar_x, text.bottom - 17);
  headless::move(edit, bar_x, 0);
  EXPECT_EQ(first_line(), 0);
  headless::release(edit, bar_x, 0);
  EXPECT_TRUE(caret_at_end());
  headless::click(edit, bar_x, text.bottom - 4);  // the down arrow: one line
  EXPECT_EQ(first_line(), 1);
  headless::click(edit, bar_x, text.bottom - 20);  // the trough below the thumb: a page
  platform::EditView view;
  platform::edit_view(edit, &view);
  EXPECT_EQ(first_line(), 1 + view.visible_lines);
  headless::click(edit, 5, 5);  // on the text: nothing
  EXPECT_EQ(first_line(), 1 + view.visible_lines);
  EXPECT_TRUE(caret_at_end());

  // A read still types at the end, and shows it.
  post_chars("7\n");
  EXPECT_STREQ(console_read_line(), "7");
  EXPECT_EQ(first_line(), at_end + 1);
}

TEST_F(ConsoleTest, TypingWithoutAReadInsertsNothing) {
  console_print("idle\n");
  post_chars("abc\n");
  drain_messages();
  EXPECT_EQ(console_text(), "idle\n");
  EXPECT_EQ(console_state(), CONSOLE_IDLE);
}

// A window whose handler prints while a read is waiting, as a view's debug trace may.
platform::MessageParam printing_proc(platform::Window* window, unsigned message,
                                     platform::MessageParam wparam, platform::MessageParam lparam) {
  if (message == platform::MSG_USER) {
    console_print("DEBUG: frame\n");
    return 0;
  }
  return platform::default_window_proc(window, message, wparam, lparam);
}

TEST_F(ConsoleTest, PrintDuringAReadDoesNotEndTheRead) {
  platform::WindowClass printer_class;
  printer_class.name = "ConsoleTestPrinter";
  printer_class.procedure = printing_proc;
  platform::register_window_class(printer_class);
  platform::Window* printer =
      platform::create_window("ConsoleTestPrinter", "", 0, 0, 0, 50, 50, nullptr, 0, nullptr);
  ASSERT_NE(printer, nullptr);

  console_print("Enter:\n");
  post_chars("1");
  platform::post_message(printer, platform::MSG_USER, 0, 0);
  post_chars("2\n");
  // The read goes on through the print; the line ended holds what was typed after it.
  EXPECT_STREQ(console_read_line(), "2");
  EXPECT_EQ(console_text(), "Enter:\n1DEBUG: frame\n2\n");
  EXPECT_EQ(console_state(), CONSOLE_IDLE);
  platform::destroy_window(printer);
}

TEST_F(ConsoleTest, LongLinesAreCutAtTheLineCapacity) {
  post_chars(std::string(450, 'x') + "\n");
  EXPECT_EQ(std::string(console_read_line()), std::string(CONSOLE_LINE_SIZE - 1, 'x'));

  console_print("> ");  // the capacity counts from the start of the line, prompt included
  post_chars(std::string(450, 'y') + "\n");
  EXPECT_EQ(std::string(console_read_line()), std::string(CONSOLE_LINE_SIZE - 3, 'y'));

  // A prompt longer than the line leaves nothing of the typed text within it.
  console_print("%s", std::string(420, 'p').c_str());
  post_chars("5\n");
  EXPECT_STREQ(console_read_line(), "");
}

TEST_F(ConsoleTest, AFullConsoleShedsItsOlderHalfOfLines) {
  platform::send_message(console_edit_window(), platform::EDIT_LIMITTEXT, 200, 0);
  for (int i = 0; i < 40; ++i) console_print("line %02d\n", i);
  const std::string text = console_text();
  EXPECT_LE(text_length(), 200);
  EXPECT_EQ(text.find("line 00"), std::string::npos);
  EXPECT_NE(text.find("line 39\n"), std::string::npos);
  EXPECT_EQ(console_state(), CONSOLE_IDLE);

  // Trimming during a read keeps the read's start: Backspace still stops at the prompt and the
  // typed text is what comes back.
  console_print("Enter:\n");
  std::string typed;
  for (int i = 0; i < 60; ++i) typed += static_cast<char>('A' + i % 26);
  post_chars(typed);
  post_chars(std::string(100, '\b'));
  post_chars("ok\n");
  EXPECT_STREQ(console_read_line(), "ok");
  const std::string after = console_text();
  ASSERT_GE(after.size(), 10u);
  EXPECT_EQ(after.substr(after.size() - 10), "Enter:\nok\n");
}

TEST_F(ConsoleTest, TheEditControlFillsTheWindowInWhiteOnBlack) {
  platform::headless::resize(console_window(), 333, 222);
  drain_messages();
  const platform::PixelRect area = platform::window_rect(console_edit_window());
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.width(), 333);
  EXPECT_EQ(area.height(), 222);

  platform::DrawContext dc;
  const platform::MessageParam brush = platform::send_message(
      console_window(), platform::MSG_CTLCOLOREDIT, reinterpret_cast<platform::MessageParam>(&dc),
      reinterpret_cast<platform::MessageParam>(console_edit_window()));
  EXPECT_EQ(dc.text_color, platform::rgb(255, 255, 255));
  EXPECT_EQ(dc.background_color, platform::rgb(0, 0, 0));
  ASSERT_NE(brush, 0);
  EXPECT_EQ(reinterpret_cast<const platform::Brush*>(brush)->color, platform::rgb(0, 0, 0));
}

TEST_F(ConsoleTest, AReadKeepsTheKeyboardAndOnlyAReadDoes) {
  platform::WindowClass other_class;
  other_class.name = "ConsoleTestOther";
  other_class.procedure = platform::default_window_proc;
  platform::register_window_class(other_class);
  platform::Window* other =
      platform::create_window("ConsoleTestOther", "", 0, 0, 0, 50, 50, nullptr, 0, nullptr);
  ASSERT_NE(other, nullptr);

  // Mid-read the user moves the keyboard elsewhere; once that has settled, it is the console's
  // again, and what is then typed on the keyboard ends the read.
  int idle = 0;
  platform::Window* focus_after_move = nullptr;
  platform::headless::set_idle_hook([&] {
    if (++idle == 1) {
      platform::set_focus(other);
    } else if (idle == 2) {
      focus_after_move = platform::focus_window();
      platform::headless::type_text("5\n");
    } else {
      post_chars("\n");  // the typing went astray; end the read rather than wait forever
    }
  });
  EXPECT_STREQ(console_read_line(), "5");
  platform::headless::set_idle_hook(nullptr);
  EXPECT_EQ(focus_after_move, console_edit_window());

  platform::set_focus(other);  // no read: the console lets it go
  drain_messages();
  EXPECT_EQ(platform::focus_window(), other);
  platform::destroy_window(other);
}

int vscan(const char* string, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = console_vscan(string, format, args);
  va_end(args);
  return result;
}

TEST(ConsoleScanDeathTest, NullStringOrFormatIsAnAssertion) {
  int value = 0;
  EXPECT_EQ(vscan("12", "%d", &value), 1);
  EXPECT_EQ(value, 12);
  EXPECT_DEATH(vscan(nullptr, "%d", &value), "string != NULL");
  EXPECT_DEATH(vscan("12", nullptr), "format != NULL");
}

TEST(ConsoleCloseDeathTest, ClosingTheConsoleEndsTheProgramWithZero) {
  EXPECT_EXIT(
      {
        console_open(0, 0, 300, 200);
        platform::send_message(console_window(), platform::MSG_CLOSE, 0, 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
