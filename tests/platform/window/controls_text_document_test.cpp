// The edit control's text document on its own: a table of edits, and the index arithmetic the
// console relies on.
#include "platform/window/controls/text_document.h"

#include <gtest/gtest.h>

#include "platform/text/text_encoding.h"

#include <string>
#include <vector>

namespace platform {
namespace {

struct EditCase {
  const char* name;
  const char* before;
  int from;
  int to;
  const char* insert;
  const char* after;  // the whole text, breaks as "\r\n"
  int end;            // the index just after the inserted text
};

class TextDocumentEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextDocumentEdits, ReplaceGivesTextAndEnd) {
  const EditCase& c = GetParam();
  TextDocument doc;
  doc.set_text(c.before);
  const TextDocument::Change change = doc.replace(c.from, c.to, c.insert);
  EXPECT_EQ(doc.text(), c.after);
  EXPECT_EQ(change.end, c.end);
  EXPECT_EQ(doc.length(), static_cast<int>(std::string(c.after).size()));
  // Line arithmetic after the edit matches a document built from the result directly.
  TextDocument fresh;
  fresh.set_text(c.after);
  ASSERT_EQ(doc.line_count(), fresh.line_count());
  for (int i = 0; i <= fresh.length(); ++i) {
    EXPECT_EQ(doc.line_of(i), fresh.line_of(i)) << i;
    EXPECT_EQ(doc.clamp(i), fresh.clamp(i)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextDocumentEdits,
    ::testing::Values(
        EditCase{"InsertIntoEmpty", "", 0, 0, "abc", "abc", 3},
        EditCase{"InsertMiddle", "abef", 2, 2, "cd", "abcdef", 4},
        EditCase{"LfMakesBreak", "ab", 1, 1, "\n", "a\r\nb", 3},
        EditCase{"CrMakesBreak", "ab", 2, 2, "\r", "ab\r\n", 4},
        EditCase{"CrLfIsOneBreak", "", 0, 0, "x\r\ny", "x\r\ny", 4},
        EditCase{"ManyBreaks", "[]", 1, 1, "1\n2\n\n3", "[1\r\n2\r\n\r\n3]", 10},
        EditCase{"DeleteAcrossLines", "ab\r\ncd\r\nef", 1, 9, "", "af", 1},
        EditCase{"ReplaceAllOfManyLines", "a\r\nb\r\nc", 0, 7, "wxyz", "wxyz", 4},
        EditCase{"DeleteBreakOnly", "ab\r\ncd", 2, 4, "", "abcd", 2},
        EditCase{"ReversedRange", "abcdef", 4, 1, "X", "aXef", 2},
        EditCase{"ReplaceAcrossWithBreaks", "one\r\ntwo", 2, 6, "X\nY", "onX\r\nYwo", 6},
        EditCase{"IndexesAreClamped", "abc", -5, 99, "z", "z", 1},
        // An index between "\r" and "\n" means the end of the line before the break.
        EditCase{"MidBreakIndexIsLineEnd", "ab\r\ncd", 3, 3, "X", "abX\r\ncd", 3},
        EditCase{"DeleteFromMidBreak", "ab\r\ncd", 3, 6, "", "ab", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextDocument, LineQueriesAgreeWithLength) {
  TextDocument doc;
  doc.set_text("How many?\n12\n\nlast");
  ASSERT_EQ(doc.line_count(), 4);
  const std::vector<int> starts = {0, 11, 15, 17};
  const std::vector<int> lengths = {9, 2, 0, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(doc.line_start(i), starts[i]) << i;
    EXPECT_EQ(doc.line_length(i), lengths[i]) << i;
    EXPECT_EQ(doc.line_of(starts[i]), i) << i;
  }
  EXPECT_EQ(doc.length(), doc.line_start(3) + doc.line_length(3));
  EXPECT_EQ(doc.line_start(4), -1);
  EXPECT_EQ(doc.line_start(-1), -1);
  EXPECT_EQ(doc.line_length(7), 0);
  EXPECT_EQ(doc.line_of(10), 0);   // between "\r" and "\n"
  EXPECT_EQ(doc.line_of(999), 3);
}

TEST(TextDocument, CharacterStepsTreatABreakAsOne) {
  TextDocument doc;
  doc.set_text("ab\ncd");
  EXPECT_EQ(doc.next_index(2), 4);
  EXPECT_EQ(doc.previous_index(4), 2);
  EXPECT_EQ(doc.previous_index(0), 0);
  EXPECT_EQ(doc.next_index(doc.length()), doc.length());
  EXPECT_EQ(doc.clamp(3), 2);
}

// Appending one character at a time, as the console prints, keeps every start right even though
// only the tail of the start table is recomputed.
TEST(TextDocument, AppendingCharactersKeepsStartsRight) {
  TextDocument doc;
  const std::string text = "first line\nsecond\n\nthird one\nx";
  for (char c : text) doc.replace(doc.length(), doc.length(), std::string(1, c));
  TextDocument whole;
  whole.set_text(text);
  ASSERT_EQ(doc.line_count(), whole.line_count());
  for (int i = 0; i < doc.line_count(); ++i) EXPECT_EQ(doc.line_start(i), whole.line_start(i));
  // Trimming the older half of the lines, as the console does when full.
  doc.replace(0, doc.line_start(doc.line_count() / 2), "");
  EXPECT_EQ(doc.text(), "\r\nthird one\r\nx");
  EXPECT_EQ(doc.line_start(2), 13);
}

TEST(TextDocument, MeasureAndCutNeverSplitABreak) {
  EXPECT_EQ(TextDocument::measure("a\r\nb\nc\r"), 9);
  EXPECT_EQ(TextDocument::cut_to("ab\r\ncd", 3), "ab");
  EXPECT_EQ(TextDocument::cut_to("ab\r\ncd", 4), "ab\r\n");
  EXPECT_EQ(TextDocument::cut_to("abc", 10), "abc");
  EXPECT_EQ(TextDocument::cut_to("abc", 0), "");
}


TEST(TextDocumentUtf8, StepsAndCutsKeepCharactersWhole) {
  set_text_encoding(TextEncoding::Utf8);
  TextDocument doc;
  // a, i with diaeresis (2 bytes), infinity (3), a face (4), a stray continuation byte (1), b;
  // a line break; c.
  doc.set_text("a\xC3\xAF\xE2\x88\x9E\xF0\x9F\x98\x80\x80" "b\r\nc");
  const std::vector<int> starts = {0, 1, 3, 6, 10, 11, 12, 14, 15};
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    EXPECT_EQ(doc.next_index(starts[i]), starts[i + 1]) << starts[i];
    EXPECT_EQ(doc.previous_index(starts[i + 1]), starts[i]) << starts[i + 1];
  }
  // The text limit takes whole characters only: 5 bytes of room hold a, i and nothing of infinity.
  EXPECT_EQ(TextDocument::cut_to("a\xC3\xAF\xE2\x88\x9E", 5), "a\xC3\xAF");
  EXPECT_EQ(TextDocument::cut_to("a\xC3\xAF\xE2\x88\x9E", 6), "a\xC3\xAF\xE2\x88\x9E");
  set_text_encoding(TextEncoding::Latin1);
  EXPECT_EQ(doc.next_index(1), 2);  // without the opt-in every byte is a character
  EXPECT_EQ(TextDocument::cut_to("a\xC3\xAF\xE2\x88\x9E", 5), "a\xC3\xAF\xE2\x88");
}

}  // namespace
}  // namespace platform
