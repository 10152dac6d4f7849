// A strict JSON reader of one value, and the writers of the two scalar kinds a trace holds.
#include "framework/events/json_text.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kMaxDepth = 64;

// Length of the UTF-8 sequence that starts at text[at] (a byte of 0x80 or more), 0 when none
// does: no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end of
  // the text yields 0 without bounds checks below.
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  const unsigned b0 = byte(0);
  const unsigned b1 = byte(1);
  // C0 and C1 are left out because they could only encode values below 0x80, which one byte
  // already holds.
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    // E0 9F BF would decode to 0x7FF, which fits two bytes, and ED A0 80 to the surrogate 0xD800.
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return 0;
    return continuation(1) && continuation(2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    // F0 8F BF BF would decode to 0xFFFF, which fits three bytes, and F4 90 80 80 to 0x110000,
    // past the last code point.
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return 0;
    return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// Good for one Document call, since neither the cursor nor the problem is reset. It holds only a
// view, so the text must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool Document(JsonValue* value, std::string* error) {
    SkipSpace();
    if (!Value(value, 0)) return Failed(error);
    SkipSpace();
    if (pos_ != text_.size()) {
      Fail("more text after the value");
      return Failed(error);
    }
    return true;
  }

 private:
  // The column counts bytes from the start of the whole text: line breaks do not restart it, and a
  // two-byte character counts as two.
  bool Failed(std::string* error) const {
    *error = problem_ + " at column " + std::to_string(problem_at_ + 1);
    return false;
  }
  bool Fail(const char* what) {
    // Only the first problem is kept. The result is always false, so that callers can return the
    // call itself.
    if (problem_.empty()) {
      problem_ = what;
      problem_at_ = pos_;
    }
    return false;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // '\0' stands for the end, which lets callers compare without a bounds check; a real NUL byte
  // looks the same, so Value asks AtEnd to tell them apart.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipSpace() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n')) {
      ++pos_;
    }
  }
  // Moves the cursor only on a full match. What follows the word is not looked at: in "truex" the
  // x is left for the caller to refuse.
  bool Word(const char* word) {
    const std::size_t n = std::strlen(word);
    if (text_.substr(pos_, n) != word) return false;
    pos_ += n;
    return true;
  }

  bool Value(JsonValue* v, int depth) {
    // Bounds the recursion. The outermost value has depth 0, so 64 nested arrays are accepted if
    // the innermost is empty, but a value inside it would be at depth 64 and is refused.
    if (depth >= kMaxDepth) return Fail("nested too deeply");
    switch (Peek()) {
      case '{': return Object(v, depth);
      case '[': return Array(v, depth);
      case '"':
        v->kind = JsonValue::Kind::String;
        return String(&v->text);
      case 't':
      case 'f':
        v->kind = JsonValue::Kind::Boolean;
        v->boolean = Peek() == 't';
        if (Word(v->boolean ? "true" : "false")) return true;
        return Fail("not a JSON value");
      case 'n':
        v->kind = JsonValue::Kind::Null;
        if (Word("null")) return true;
        return Fail("not a JSON value");
      case '\0':
        if (AtEnd()) return Fail("a value is missing");
        return Fail("not a JSON value");
      default: return Number(v);
    }
  }

  bool Object(JsonValue* v, int depth) {
    v->kind = JsonValue::Kind::Object;
    ++pos_;
    SkipSpace();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (Peek() != '"') return Fail("a key in quotes is missing");
      const std::size_t key_at = pos_;
      std::string key;
      if (!String(&key)) return false;
      // The cursor goes back to the key's opening quote so that the reported column points at the
      // repeated key. The search is linear, so the cost grows with the square of the number of
      // members.
      if (v->Member(key) != nullptr) {
        pos_ = key_at;
        return Fail("a key given twice");
      }
      SkipSpace();
      if (Peek() != ':') return Fail("':' is missing");
      ++pos_;
      SkipSpace();
      // The member is added first and its value parsed in place; the pointer holds because nothing
      // more is added to this object until that call returns.
      v->members.push_back(JsonMember{std::move(key), JsonValue{}});
      if (!Value(&v->members.back().value, depth + 1)) return false;
      SkipSpace();
      // After a comma the loop insists on another key, so {"a":1,} fails.
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      return Fail("',' or '}' is missing");
    }
  }

  bool Array(JsonValue* v, int depth) {
    v->kind = JsonValue::Kind::Array;
    ++pos_;
    SkipSpace();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      v->items.emplace_back();
      if (!Value(&v->items.back(), depth + 1)) return false;
      SkipSpace();
      // After a comma another value must follow: in [1,] Value meets the ']' and Number refuses
      // it.
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      return Fail("',' or ']' is missing");
    }
  }

  // Builds the code digit by digit: 00e9 gives 0, 0, 14, then 14 * 16 + 9 = 233. On failure the
  // cursor stays at the offending character.
  bool Hex4(unsigned* code) {
    *code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return Fail("\\u needs four hexadecimal digits");
      }
      *code = *code * 16 + digit;
      ++pos_;
    }
    return true;
  }

  // Splits the code into six-bit groups behind a lead byte: 0xE9 becomes C3 A9. Surrogates are not
  // checked here; Escape has to sort them out before calling.
  static void AppendUtf8(std::string* out, unsigned code) {
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  bool Escape(std::string* out) {
    ++pos_;  // the backslash
    const char c = Peek();
    const char* const plain = "\"\\/bfnrt";
    const char* const meant = "\"\\/\b\f\n\r\t";
    // The two strings run in parallel: 'n' is at index 5 of both. The '\0' test is needed because
    // strchr also finds the terminator.
    if (c != '\0' && std::strchr(plain, c) != nullptr) {
      out->push_back(meant[std::strchr(plain, c) - plain]);
      ++pos_;
      return true;
    }
    if (c != 'u') return Fail("not a JSON escape");
    // The position of the backslash, where errors about the escape's value are reported.
    const std::size_t escape_at = pos_ - 1;
    ++pos_;
    unsigned code = 0;
    if (!Hex4(&code)) return false;
    if (code == 0) {
      pos_ = escape_at;
      return Fail("\\u0000 in a string");
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low = 0;
      if (text_.substr(pos_, 2) == "\\u") {
        pos_ += 2;
        if (!Hex4(&low)) return false;
      }
      if (low < 0xDC00 || low > 0xDFFF) {
        pos_ = escape_at;
        return Fail("a lone surrogate");
      }
      // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC80 && code <= 0xDCFF) {
      out->push_back(static_cast<char>(code - 0xDC00));  // a byte that was not UTF-8
      return true;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      pos_ = escape_at;
      return Fail("a lone surrogate");
    }
    AppendUtf8(out, code);
    return true;
  }

  // Appends to out without clearing it, so callers pass an empty string.
  bool String(std::string* out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (AtEnd()) return Fail("the string is not closed");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (c < 0x20) {
        return Fail("a control character in a string");
      } else if (c < 0x80) {
        out->push_back(static_cast<char>(c));
        ++pos_;
      } else {
        const std::size_t n = utf8_length(text_, pos_);
        if (n == 0) return Fail("a byte that is not UTF-8");
        out->append(text_.substr(pos_, n));
        pos_ += n;
      }
    }
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool Number(JsonValue* v) {
    v->kind = JsonValue::Kind::Number;
    const std::size_t start = pos_;
    const bool negative = Peek() == '-';
    if (negative) ++pos_;
    // Accepted beyond standard JSON because append_json_number writes these words. "-NaN" is
    // refused: after a minus only Infinity or digits will do.
    if (Word("Infinity")) {
      v->number = negative ? -HUGE_VAL : HUGE_VAL;
      return true;
    }
    if (!negative && Word("NaN")) {
      v->number = std::nan("");
      return true;
    }
    if (Peek() == '0') {
      ++pos_;
      if (Peek() >= '0' && Peek() <= '9') return Fail("a number with a leading zero");
    } else if (!Digits()) {
      pos_ = start;
      return Fail("not a JSON value");
    }
    bool whole = true;
    if (Peek() == '.') {
      ++pos_;
      whole = false;
      if (!Digits()) return Fail("digits are missing after '.'");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      whole = false;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!Digits()) return Fail("digits are missing in the exponent");
    }
    // strtod needs a terminated copy.
    const std::string number(text_.substr(start, pos_ - start));
    v->number = std::strtod(number.c_str(), nullptr);
    // Only a number without '.' or exponent that fits an int also sets integer: 42 does, 42.0 and
    // 2147483648 do not. -0 stays a double, since an int would lose its sign.
    if (whole && !(negative && v->number == 0.0) && v->number >= INT_MIN && v->number <= INT_MAX) {
      v->is_int = true;
      v->integer = static_cast<int>(v->number);
    }
    return true;
  }

  std::string_view text_;
  // Never goes past text_.size(), which the substr calls rely on: they would throw beyond it.
  std::size_t pos_ = 0;
  std::string problem_;
  std::size_t problem_at_ = 0;
};

}  // namespace

// Null when the key is absent. The pointer leads into members and is good only until that list
// changes.
const JsonValue* JsonValue::Member(std::string_view key) const {
  for (const JsonMember& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// On failure *value may be left partly filled, so it counts only when the result is true; *error
// is written only on failure.
bool parse_json(std::string_view text, JsonValue* value, std::string* error) {
  *value = JsonValue{};
  return Parser(text).Document(value, error);
}

void append_json_string(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c < 0x20) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          out += "\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 0xF]);
      }
      ++i;
      continue;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A whole UTF-8 sequence goes as it is; a byte that starts none goes escaped, alone.
    const std::size_t n = utf8_length(text, i);
    if (n != 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\udc";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
      ++i;
    }
  }
  out.push_back('"');
}

void append_json_number(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  // The fewest significant digits that read back to the same double: %g drops trailing zeros,
  // and every normal double of up to 15 digits reads back from its 15-digit form (subnormal
  // ones have fewer digits of their own, so all counts are tried); 17 always do.
  char text[32];
  // 0.1 is done at 15 digits, while 1.0 / 3 needs 16. Starting at 1 for tiny values gives 5e-324
  // rather than 4.94065645841247e-324. Zero takes that path too, and -0.0 comes out as "-0", whose
  // sign Number keeps.
  for (int digits = std::fabs(value) < DBL_MIN ? 1 : 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (digits == 17 || std::strtod(text, nullptr) == value) break;
  }
  out += text;
}
