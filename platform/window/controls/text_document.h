// The edit control's text: a list of lines with character indexes, kept apart from any view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextPosition {
  int line = 0;
  int column = 0;
};

// Indexes count every character of a line once and every line break as two characters, as if
// the text were stored with "\r\n" between lines. Callers that do arithmetic on indexes (the
// console computes where its last line begins from the text length) therefore see one consistent
// count: length() == line_start(last line) + line_length(last line), and
// line_start(n + 1) == line_start(n) + line_length(n) + 2.
//
// Every index argument is clamped into 0..length(); an index that falls between the two halves
// of a line break means the end of the line before it.
class TextDocument {
 public:
  static constexpr int kLineBreakLength = 2;

  // What one replace did to the list of lines, so that a view can update what it keeps per line:
  // lines first_line .. first_line + removed_lines - 1 were replaced by inserted_lines new ones.
  struct Change {
    int first_line = 0;
    int removed_lines = 0;
    int inserted_lines = 0;
    int end = 0;  // the index just after the inserted text
  };

  TextDocument();  // one empty line

  int length() const { return length_; }
  int line_count() const { return static_cast<int>(lines_.size()); }
  // The characters of a line (without its break); empty for a line that does not exist.
  const std::string& line(int line) const;
  int line_start(int line) const;   // -1 for a line that does not exist
  int line_length(int line) const;  // 0 for a line that does not exist
  int line_of(int index) const;

  int clamp(int index) const;  // into 0..length(), off the middle of a line break
  TextPosition position_of(int index) const;
  int index_of(TextPosition position) const;  // line and column are clamped
  // One character further back or forward; a line break is one step of two indexes.
  int previous_index(int index) const;
  int next_index(int index) const;

  // Replaces the characters between two indexes (in either order) with text, in which "\r\n",
  // "\r" and "\n" each make one line break.
  Change replace(int from, int to, std::string_view text);
  void set_text(std::string_view text) { replace(0, length_, text); }
  std::string text() const;  // with "\r\n" between lines

  // How many indexes text occupies once inserted (breaks count two).
  static int measure(std::string_view text);
  // The longest prefix of text that occupies at most limit indexes, never splitting a break.
  static std::string_view cut_to(std::string_view text, int limit);

 private:
  void refresh_starts() const;

  std::vector<std::string> lines_;
  int length_ = 0;
  // Start index of each line, valid for the first valid_starts_ lines. Edits invalidate only
  // from the line they touch, so appending at the end (what the console does, a character at a
  // time) never recomputes the whole list.
  mutable std::vector<int> starts_;
  mutable int valid_starts_ = 0;
};

}  // namespace platform
