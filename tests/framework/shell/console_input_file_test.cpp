// The input file: lines of standard input (or any descriptor or text) typed into console reads,
// taken without ever blocking the windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "framework/shell/print.h"
#include "tests/framework/shell/console_test_support.h"

namespace {

using console_test::console_text;
using console_test::drain_messages;
using console_test::post_chars;

class InputFileTest : public testing::Test {
 protected:
  void SetUp() override { console_open(0, 0, 400, 300); }
  void TearDown() override {
    console_set_input_keyboard();
    if (console_window() != nullptr) platform::destroy_window(console_window());
    drain_messages();
  }
};

TEST_F(InputFileTest, LinesAreTypedVisiblyAndCleanedAsATypistWould) {
  const std::string long_line(600, 'L');
  console_set_input_text(("12\r\n" "\x01" "3\t4\x7f\x1b" "\n" "caf\xe9\x85\n" + long_line + "\n").c_str());
  console_print("How many?\n");
  EXPECT_STREQ(console_read_line(), "12");
  EXPECT_STREQ(console_read_line(), "3 4");  // control bytes dropped, the tab a blank
  EXPECT_STREQ(console_read_line(), "caf\xe9");
  EXPECT_EQ(std::string(console_read_line()), std::string(CONSOLE_LINE_SIZE - 1, 'L'));
  EXPECT_EQ(console_text(),
            "How many?\n12\n3 4\ncaf\xe9\n" + std::string(CONSOLE_LINE_SIZE - 1, 'L') + "\n");

  // At the end of the input, reads wait for the keyboard.
  post_chars("9\n");
  EXPECT_STREQ(console_read_line(), "9");
}

TEST_F(InputFileTest, APipeWithNoLineYetLeavesTheKeyboardWorking) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  console_set_input_fd(ends[0]);
  post_chars("k\n");  // nothing in the pipe: the person at the keyboard is answered
  EXPECT_STREQ(console_read_line(), "k");
  ASSERT_EQ(write(ends[1], "p\n", 2), 2);
  EXPECT_STREQ(console_read_line(), "p");
  close(ends[1]);
  post_chars("after\n");
  EXPECT_STREQ(console_read_line(), "after");
  close(ends[0]);
}

}  // namespace
