// The input file: lines of standard input (or any descriptor or text) typed into console reads,
// taken without ever blocking the windows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "framework/shell/print.h"
#include "platform/window/stdin_lines.h"
#include "tests/framework/shell/console_test_support.h"

namespace {

using console_test::console_text;
using console_test::drain_messages;
using console_test::post_chars;
using platform::LineSource;

TEST(LineSource, TakesLinesAsTheyArriveWithoutWaiting) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  LineSource source = LineSource::from_fd(ends[0]);
  std::string line = "unchanged";
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Pending);  // nothing written yet
  ASSERT_EQ(write(ends[1], "one\ntw", 6), 6);
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Pending);  // half a line is not a line
  ASSERT_EQ(write(ends[1], "o\n\nthree", 8), 8);
  close(ends[1]);
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(source.next_line(&line), LineSource::Status::Line);  // the last line needs no break
  EXPECT_EQ(line, "three");
  EXPECT_EQ(source.next_line(&line), LineSource::Status::End);
  EXPECT_EQ(source.next_line(&line), LineSource::Status::End);
  close(ends[0]);

  LineSource text = LineSource::from_text("a\nb");
  EXPECT_EQ(text.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "a");
  EXPECT_EQ(text.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(text.next_line(&line), LineSource::Status::End);
  EXPECT_EQ(LineSource().next_line(&line), LineSource::Status::End);
}

TEST(LineSource, LongLinesAreCutAndAnEndlessInputNeverHoldsTheCaller) {
  char path[] = "/tmp/lumeq_line_source_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  const std::string huge(3 * LineSource::kMaxLine + 123, 'a');
  const std::string text = "first\n" + huge + "\nnext\n" + huge;
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  LineSource file = LineSource::from_fd(fd);
  std::string line;
  EXPECT_EQ(file.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(file.next_line(&line), LineSource::Status::Line);
  EXPECT_EQ(line, std::string(LineSource::kMaxLine, 'a'));
  EXPECT_EQ(file.next_line(&line), LineSource::Status::Line);  // the line after it is whole
  EXPECT_EQ(line, "next");
  EXPECT_EQ(file.next_line(&line), LineSource::Status::Line);  // so is a cut last line
  EXPECT_EQ(line, std::string(LineSource::kMaxLine, 'a'));
  EXPECT_EQ(file.next_line(&line), LineSource::Status::End);
  close(fd);

  // An input without line breaks that never ends: each call reads a bounded amount and returns.
  const int zero = open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  LineSource endless = LineSource::from_fd(zero);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(endless.next_line(&line), LineSource::Status::Pending);
  close(zero);
}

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
