// The edit control's text: lines, index arithmetic and replacing a range.
#include "platform/window/controls/text_document.h"

#include <algorithm>

#include "platform/text/text_encoding.h"

namespace platform {

namespace {

// Calls piece(text) for each run of characters between breaks, and breaks() between them.
template <typename Piece, typename Break>
void split_lines(std::string_view text, Piece piece, Break line_break) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    piece(text.substr(begin, i - begin));
    line_break();
    // CR LF counts as one break; a CR or an LF alone is a break as well. Skipping the LF here
    // keeps it from ending a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  // The piece after the last break is passed on even when empty, so there is one more piece than
  // breaks: "a\n" gives "a" and "", and an empty text gives one empty piece.
  piece(text.substr(begin));
}

}  // namespace

TextDocument::TextDocument() : lines_(1), starts_(1, 0), valid_starts_(1) {}

const std::string& TextDocument::line(int line) const {
  static const std::string empty;
  if (line < 0 || line >= line_count()) return empty;
  return lines_[static_cast<std::size_t>(line)];
}

// Brings the cached line starts up to date on demand. The first valid_starts_ entries are right,
// so an edit only lowers that count and the next lookup recomputes from there on.
void TextDocument::refresh_starts() const {
  const int count = line_count();
  // Shrinks too: starts left over from removed lines would mislead the search in position_of.
  starts_.resize(lines_.size());
  if (valid_starts_ >= count) return;
  if (valid_starts_ == 0) {
    starts_[0] = 0;
    valid_starts_ = 1;
  }
  for (int i = valid_starts_; i < count; ++i) {
    starts_[i] = starts_[i - 1] + static_cast<int>(lines_[i - 1].size()) + kLineBreakLength;
  }
  valid_starts_ = count;
}

int TextDocument::line_start(int line) const {
  if (line < 0 || line >= line_count()) return -1;
  refresh_starts();
  return starts_[static_cast<std::size_t>(line)];
}

int TextDocument::line_length(int line) const { return static_cast<int>(this->line(line).size()); }

int TextDocument::line_of(int index) const { return position_of(index).line; }

TextPosition TextDocument::position_of(int index) const {
  index = std::clamp(index, 0, length_);
  refresh_starts();
  // The last line whose start is at or before the index.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
  const int line = static_cast<int>(it - starts_.begin()) - 1;
  const int column = std::min(index - starts_[line], line_length(line));
  return {line, column};
}

int TextDocument::index_of(TextPosition position) const {
  const int line = std::clamp(position.line, 0, line_count() - 1);
  return line_start(line) + std::clamp(position.column, 0, line_length(line));
}

// The round trip moves an index out of the middle of a line break, to the end of the line before
// it.
int TextDocument::clamp(int index) const { return index_of(position_of(index)); }

int TextDocument::previous_index(int index) const {
  const TextPosition p = position_of(index);
  // A step is one character: under UTF-8 the whole sequence.
  if (p.column > 0) return index_of({p.line, character_start_before(line(p.line).data(), p.column)});
  // From column 0 the step crosses the whole break at once, to the end of the line above.
  if (p.line > 0) return index_of({p.line - 1, line_length(p.line - 1)});
  return 0;
}

int TextDocument::next_index(int index) const {
  const TextPosition p = position_of(index);
  if (p.column < line_length(p.line)) {
    char32_t c = 0;
    const std::string& text = line(p.line);
    return index_of({p.line, p.column + read_character(text.data() + p.column, line_length(p.line) - p.column, &c)});
  }
  if (p.line + 1 < line_count()) return line_start(p.line + 1);
  return length_;
}

// Counts the length text will have inside the document, where each break takes kLineBreakLength
// whichever way it was written; replace adds this to length_.
int TextDocument::measure(std::string_view text) {
  int count = 0;
  split_lines(
      text, [&](std::string_view piece) { count += static_cast<int>(piece.size()); },
      [&] { count += kLineBreakLength; });
  return count;
}

std::string_view TextDocument::cut_to(std::string_view text, int limit) {
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    char32_t c = 0;
    const int bytes = read_character(text.data() + i, static_cast<int>(text.size() - i), &c);
    // A character is kept whole or not at all.
    const int cost = (text[i] == '\r' || text[i] == '\n') ? kLineBreakLength : bytes;
    if (used + cost > limit) return text.substr(0, i);
    used += cost;
    if (crlf) ++i;
    // The loop's own ++i takes the character's last byte.
    i += static_cast<std::size_t>(bytes - 1);
  }
  return text;
}

TextDocument::Change TextDocument::replace(int from, int to, std::string_view text) {
  from = clamp(from);
  to = clamp(to);
  if (from > to) std::swap(from, to);
  // Both positions must be found before length_ changes, because position_of clamps to it.
  const TextPosition a = position_of(from);
  const TextPosition b = position_of(to);

  const int inserted = measure(text);
  length_ += inserted - (to - from);
  Change change;
  change.first_line = a.line;
  change.removed_lines = b.line - a.line + 1;

  // Within one line and without a break (a character typed): that line changes in place, with
  // no lines to build or move.
  if (a.line == b.line && text.find_first_of("\r\n") == std::string_view::npos) {
    lines_[static_cast<std::size_t>(a.line)].replace(static_cast<std::size_t>(a.column),
                                                     static_cast<std::size_t>(b.column - a.column), text);
    valid_starts_ = std::min(valid_starts_, a.line + 1);
    change.inserted_lines = 1;
    change.end = from + inserted;
    return change;
  }

  const std::string& first = lines_[static_cast<std::size_t>(a.line)];
  const std::string& last = lines_[static_cast<std::size_t>(b.line)];
  std::vector<std::string> fresh(1, first.substr(0, static_cast<std::size_t>(a.column)));
  split_lines(
      text, [&](std::string_view piece) { fresh.back().append(piece); },
      [&] { fresh.emplace_back(); });
  // Taken before the tail of the last line is joined on, so the caret lands after the inserted
  // text. Replacing from column 1 of "abc" to column 2 of the next line "def" with "X\nY" builds
  // "aX" and "Yf", with end column 1.
  const int end_column = static_cast<int>(fresh.back().size());
  fresh.back().append(last, static_cast<std::size_t>(b.column));

  change.inserted_lines = static_cast<int>(fresh.size());

  auto begin = lines_.begin() + a.line;
  // Line a.line stays as a slot for the first new line; the other touched lines go, and the rest
  // of the new ones are inserted after it.
  auto kept = lines_.erase(begin + 1, begin + change.removed_lines);
  *(kept - 1) = std::move(fresh[0]);
  lines_.insert(kept, std::make_move_iterator(fresh.begin() + 1), std::make_move_iterator(fresh.end()));

  // The start of the first touched line is unchanged; everything after it may have moved.
  valid_starts_ = std::min(valid_starts_, a.line + 1);
  // Must follow the changes to lines_ and valid_starts_, as index_of recomputes the starts from
  // them.
  change.end = index_of({a.line + change.inserted_lines - 1, end_column});
  return change;
}

std::string TextDocument::text() const {
  std::string out;
  out.reserve(static_cast<std::size_t>(length_));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines_[i];
  }
  return out;
}

}  // namespace platform
