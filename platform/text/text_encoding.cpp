// The process's text encoding, and reading and writing characters in it.
#include "platform/text/text_encoding.h"

namespace platform {
namespace {

// Plain process-wide state without locking. The free functions consult it on every call, while a
// CharacterReader keeps the choice it was made with.
TextEncoding encoding = TextEncoding::Latin1;

constexpr char32_t kReplacement = 0xFFFD;

// One UTF-8 character of text[0 .. length), length > 0.
int read_utf8(const unsigned char* text, int length, char32_t* code_point) {
  const unsigned char lead = text[0];
  *code_point = kReplacement;
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  }
  // The sequence length and the smallest value it may carry (anything less is overlong).
  int extra = 0;
  char32_t value = 0, least = 0;
  // C0 and C1 could only begin overlong forms and F5 and up would pass U+10FFFF, so they join
  // stray continuation bytes in the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, value = lead & 0x07, least = 0x10000;
  } else {
    return 1;
  }
  // Each failure from here on consumes one byte and leaves the U+FFFD stored above, so decoding
  // resumes at the very next byte.
  if (length <= extra) return 1;
  for (int i = 1; i <= extra; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 1;
    // Each continuation byte appends six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (text[i] & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 is overlong, ED A0 80 is a surrogate and
  // F4 90 80 80 is 0x110000.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
  *code_point = value;
  return extra + 1;
}

}  // namespace

void set_text_encoding(TextEncoding e) { encoding = e; }
TextEncoding text_encoding() { return encoding; }

int read_character(const char* text, int length, char32_t* code_point) {
  // *code_point is left untouched when 0 is returned.
  if (text == nullptr || length <= 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (encoding != TextEncoding::Utf8) {
    *code_point = bytes[0];
    return 1;
  }
  return read_utf8(bytes, length, code_point);
}

int character_start_before(const char* text, int index) {
  if (index <= 0) return 0;
  if (encoding != TextEncoding::Utf8) return index - 1;
  // A sequence is at most 4 bytes: the nearest start before index whose character ends there.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (int start = index - 1; start >= 0 && start >= index - 4; --start) {
    char32_t c = 0;
    // The first byte that is not a continuation decides. Its character must end exactly at index;
    // in 41 80 with index 2 the 41 takes only one byte, so the stray 80 stands alone and the
    // result is 1. Bytes from index on are not read.
    if ((bytes[start] & 0xC0) != 0x80) return read_utf8(bytes + start, index - start, &c) == index - start ? start : index - 1;
  }
  return index - 1;
}

// The caller provides room for 4 bytes; no terminator is added, and nothing is written when the
// result is 0.
int write_character(char32_t c, char* out) {
  if (encoding != TextEncoding::Utf8) {
    if (c > 0xFF) return 0;
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // Surrogates lie below 0x10000, so they must be refused before the three-byte branch.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The text is not copied and must outlive the reader. A null text or negative length reads as
// empty.
CharacterReader::CharacterReader(const char* text, int length)
    : at_(text), left_(text != nullptr && length > 0 ? length : 0), utf8_(encoding == TextEncoding::Utf8) {}

bool CharacterReader::next(char32_t* code_point) {
  if (left_ <= 0) return false;
  int used = 1;
  if (utf8_) {
    used = read_utf8(reinterpret_cast<const unsigned char*>(at_), left_, code_point);
  } else {
    *code_point = static_cast<unsigned char>(*at_);
  }
  // At least one byte and no more than left_ is used, so the loop ends and left_ never goes
  // negative.
  at_ += used;
  left_ -= used;
  return true;
}

}  // namespace platform
