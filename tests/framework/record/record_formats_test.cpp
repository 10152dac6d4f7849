// The recording formats as a name chooses them: by its ending, in capitals or not, never by an
// ending alone; a name that fits no format gets one line naming every ending there is.
#include <gtest/gtest.h>

#include <string>

#include "framework/record/record_formats_internal.h"

namespace {

TEST(RecordFormats, TheNamesEndingChoosesTheFormatInCapitalsOrNot) {
  const struct {
    const char* path;
    const char* suffix;  // null: no format
  } cases[] = {
      {"run.gif", ".gif"},     {"run.GIF", ".gif"},     {"out/Run.Mp4", ".mp4"}, {"a.b/run.webm", ".webm"},
      {"run.WebM", ".webm"},   {"frames/", "/"},        {"x/FRAMES/", "/"},      {".gif", nullptr},
      {"run.gif.txt", nullptr}, {"run.avi", nullptr},   {"run", nullptr},        {"rungif", nullptr},
  };
  for (const auto& c : cases) {
    const RecordFormat* format = record_format_of(c.path);
    if (c.suffix == nullptr) {
      EXPECT_EQ(format, nullptr) << c.path;
    } else {
      ASSERT_NE(format, nullptr) << c.path;
      EXPECT_STREQ(format->suffix, c.suffix) << c.path;
    }
  }
}

TEST(RecordFormats, EveryFormatHasAWriterAndTheLineForNoneNamesThemAll) {
  for (const RecordFormat& format : record_formats()) {
    EXPECT_NE(format.make_writer(), nullptr) << format.suffix;
  }
  EXPECT_EQ(unknown_record_format_error("run.avi"),
            "cannot record to \"run.avi\": the name must end in .gif, .mp4 or .webm, or in / for a folder of PNG frames");
}

}  // namespace
