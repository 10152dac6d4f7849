// The device layer's errors reach the console window itself, line breaks included.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/colors.h"
#include "framework/graphics/styles.h"
#include "framework/shell/print.h"
#include "graphics_fixture.h"
#include "tests/framework/shell/console_test_support.h"

namespace {

// Causes two device-layer errors and compares the end of the console's text with them.
class ConsoleMessagesTest : public GraphicsTest {};

TEST_F(ConsoleMessagesTest, ErrorsArePrintedOnTheConsole) {
  fill_style(41);
  // The percent signs must come out as typed, not be taken as format directives.
  load_color("%s%n no such color");
  ASSERT_NE(console_edit_window(), nullptr);
  const std::string text = console_test::console_text();
  const std::string expected =
      "Error: fill_style: undefined fill style\n\n.\n"
      "Error: load_color: color not available: %s%n no such color.\n";
  // Earlier text may precede the messages, so only the tail is compared; a shorter text would make
  // the subtraction wrap around.
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

}  // namespace
