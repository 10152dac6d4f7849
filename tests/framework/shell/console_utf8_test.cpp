// The console of a program that reads UTF-8: output and typed keys arrive as whole characters,
// drawn as the reference shows (from the console's font or the fallback face), Backspace takes
// one character back whatever its length, and a line read is the typed UTF-8. Without the
// opt-in a key beyond Latin-1 types nothing, as ever.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/fonts.h"
#include "framework/shell/print.h"
#include "platform/host/headless/headless_host.h"
#include "platform/text/text_encoding.h"
#include "platform/window/window.h"
#include "tests/framework/shell/console_test_support.h"
#include "tests/support/reference_image.h"

namespace {

using console_test::console_text;
using console_test::drain_messages;

// U+221E infinity, U+2192 rightwards arrow, U+03B1 alpha, U+00EF i with diaeresis, U+2713 check
// mark (not in the console's font: the fallback face draws it).
const std::string kInfinity = "\xE2\x88\x9E", kArrow = "\xE2\x86\x92", kAlpha = "\xCE\xB1", kNaive = "na\xC3\xAFve",
                  kCheck = "\xE2\x9C\x93";

class ConsoleUtf8 : public testing::Test {
 protected:
  void SetUp() override {
    console_set_input_keyboard();
    console_open(10, 10, 300, 120);
    ASSERT_NE(console_edit_window(), nullptr);
  }
  void TearDown() override {
    if (console_window() != nullptr) platform::destroy_window(console_window());
    drain_messages();
    platform::set_text_encoding(platform::TextEncoding::Latin1);
  }
};

TEST_F(ConsoleUtf8, PrintedAndTypedCharactersAreWholeAndDrawnAsTheReference) {
  use_utf8_text();
  const std::string printed = "d(s, t) = " + kInfinity + " " + kArrow + " " + kAlpha + " " + kNaive + "\n";
  EXPECT_EQ(console_print("%s", printed.c_str()), static_cast<int>(printed.size()));  // bytes formatted
  EXPECT_EQ(console_text(), printed);

  // Typed through the host as a person would: each Backspace takes a whole character back.
  platform::headless::type_text(kNaive + kCheck + kArrow + "\b" + kAlpha + "x\b\n");
  EXPECT_EQ(console_read_line(), kNaive + kCheck + kAlpha);
  EXPECT_EQ(console_text(), printed + kNaive + kCheck + kAlpha + "\n");

  platform::headless::run_pending();
  EXPECT_TRUE(matches_reference(platform::headless::pixels(console_window()), "tests/framework/shell/console_utf8.png"));
}

TEST_F(ConsoleUtf8, WithoutTheOptInBytesAreLatin1AndWideKeysTypeNothing) {
  // The same bytes printed are Latin-1 characters, each one typed on its own.
  console_print("%s\n", kNaive.c_str());
  EXPECT_EQ(console_text(), kNaive + "\n");
  // A host drops a key beyond Latin-1: typing U+221E as one key gives nothing, while its three
  // bytes typed as keys are three Latin-1 characters.
  EXPECT_FALSE(platform::typable_character(U'\u221E'));
  platform::headless::type_text(kInfinity + "\b\n");
  EXPECT_EQ(console_read_line(), kInfinity.substr(0, 2));
}

}  // namespace
