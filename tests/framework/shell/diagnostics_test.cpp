// Diagnostic lines: each to its own stream with its end of line, and the console's error format.
#include "framework/shell/diagnostics.h"

#include <gtest/gtest.h>

namespace {

TEST(Diagnostics, EachLineGoesToItsStreamWithItsEndOfLine) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  standard_output_line("to standard output");
  standard_error_line("to standard error");
  standard_output_line("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to standard error\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to standard output\n\n");
}

TEST(Diagnostics, ConsoleErrorTextKeepsPercentSignsAndTakesNullAsEmpty) {
  EXPECT_EQ(console_error_text("load_color", "Unknown color %s"), "Error: load_color: Unknown color %s.\n");
  EXPECT_EQ(console_error_text(nullptr, nullptr), "Error: : .\n");
}

}  // namespace
