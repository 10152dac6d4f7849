// Lines of a descriptor or a text, taken without ever blocking: pipes, files, endless input.
#include "platform/process/line_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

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

}  // namespace
