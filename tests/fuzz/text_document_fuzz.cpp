// Random edits of the edit control's text against a plain string of the same text: after every
// replace the document must hold exactly what the string holds, and its index arithmetic (line
// starts, positions, steps, clamping) must agree with it. The console edits this document with
// whatever the user types or a program prints.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/window/controls/text_document.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using platform::TextDocument;

// What the document should store for typed text: "\r\n", "\r" and "\n" are each one "\r\n".
std::string normalized(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// An index of the model clamped as the document clamps: into the text, and off the middle of a
// line break onto the end of the line before it.
int clamped(const std::string& model, int index) {
  if (index < 0) return 0;
  if (index > static_cast<int>(model.size())) return static_cast<int>(model.size());
  if (index > 0 && model[index - 1] == '\r') return index - 1;
  return index;
}

void check_against(const TextDocument& doc, const std::string& model) {
  fuzz_check(doc.text() == model, "text");
  fuzz_check(doc.length() == static_cast<int>(model.size()), "length");
  // Line starts: each line begins after the previous line's characters and its break.
  int start = 0;
  for (int line = 0; line < doc.line_count(); ++line) {
    fuzz_check(doc.line_start(line) == start, "line start");
    const std::string& chars = doc.line(line);
    fuzz_check(model.compare(start, chars.size(), chars) == 0, "line characters");
    fuzz_check(chars.find_first_of("\r\n") == std::string::npos, "break inside a line");
    start += doc.line_length(line) + TextDocument::kLineBreakLength;
  }
  fuzz_check(start - TextDocument::kLineBreakLength == doc.length(), "lines add up to the length");
  fuzz_check(doc.line_start(doc.line_count()) == -1 && doc.line_start(-1) == -1, "lines beyond the text");
}

void check_index(const TextDocument& doc, const std::string& model, int index) {
  const int c = doc.clamp(index);
  fuzz_check(c == clamped(model, index), "clamp");
  const platform::TextPosition p = doc.position_of(index);
  fuzz_check(doc.index_of(p) == c, "position round trip");
  fuzz_check(doc.line_of(index) == p.line, "line of");
  const int back = doc.previous_index(c), forward = doc.next_index(c);
  fuzz_check(back <= c && forward >= c, "steps go their way");
  if (c > 0) fuzz_check(back == (model[c - 1] == '\n' ? c - 2 : c - 1), "one step back");
  if (c < doc.length()) fuzz_check(forward == (model[c] == '\r' ? c + 2 : c + 1), "one step forward");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  TextDocument doc;
  std::string model;
  while (in.remaining_bytes() > 0) {
    const int length = doc.length();
    // Indexes a little beyond both ends too, so clamping is exercised.
    const int from = in.ConsumeIntegralInRange<int>(-3, length + 3);
    const int to = in.ConsumeIntegralInRange<int>(-3, length + 3);
    std::string text = in.ConsumeRandomLengthString(64);
    // Breaks are what the arithmetic is about: make them common.
    for (char& ch : text) {
      if (ch == '0') ch = '\r';
      if (ch == '1') ch = '\n';
    }
    if (in.ConsumeBool()) {
      // A whole-text replace, as the console's clear does.
      doc.set_text(text);
      model = normalized(text);
    } else {
      const int a = clamped(model, std::min(from, to)), b = clamped(model, std::max(from, to));
      const TextDocument::Change change = doc.replace(from, to, text);
      const std::string inserted = normalized(text);
      fuzz_check(change.end == a + static_cast<int>(inserted.size()), "end of the inserted text");
      model = model.substr(0, a) + inserted + model.substr(b);
    }
    check_against(doc, model);
    check_index(doc, model, from);
    check_index(doc, model, to);
    const int limit = in.ConsumeIntegralInRange<int>(-1, 40);
    const std::string_view cut = TextDocument::cut_to(text, limit);
    fuzz_check(text.compare(0, cut.size(), cut) == 0, "cut is a prefix");
    fuzz_check(TextDocument::measure(cut) <= std::max(limit, 0), "cut fits the limit");
    fuzz_check(TextDocument::measure(text) == static_cast<int>(normalized(text).size()), "measure");
    if (cut.size() < text.size()) {
      fuzz_check(TextDocument::measure(text.substr(0, cut.size() + 1)) > limit, "cut is the longest prefix that fits");
      fuzz_check(cut.empty() || cut.back() != '\r' || text[cut.size()] != '\n', "cut splits a break");
    }
  }
  return 0;
}
