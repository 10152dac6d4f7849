// The process's text encoding and the reader that turns a text's bytes into characters.
#include "platform/text/text_encoding.h"

namespace platform {
namespace {

TextEncoding encoding = TextEncoding::Latin1;

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void set_text_encoding(TextEncoding e) { encoding = e; }
TextEncoding text_encoding() { return encoding; }

CharacterReader::CharacterReader(const char* text, int length)
    : at_(reinterpret_cast<const unsigned char*>(text)),
      end_(reinterpret_cast<const unsigned char*>(text) + (text != nullptr && length > 0 ? length : 0)),
      utf8_(encoding == TextEncoding::Utf8) {}

bool CharacterReader::next(char32_t* code_point) {
  if (at_ >= end_) return false;
  const unsigned char lead = *at_;
  if (!utf8_ || lead < 0x80) {
    *code_point = lead;
    ++at_;
    return true;
  }
  // The sequence length and the smallest value it may carry (anything less is overlong).
  int extra = 0;
  char32_t value = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, value = lead & 0x07, least = 0x10000;
  } else {
    *code_point = kReplacement;
    ++at_;
    return true;
  }
  if (end_ - at_ <= extra) {
    *code_point = kReplacement;
    ++at_;
    return true;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = at_[i];
    if ((c & 0xC0) != 0x80) {
      *code_point = kReplacement;
      ++at_;
      return true;
    }
    value = (value << 6) | (c & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    *code_point = kReplacement;
    ++at_;
    return true;
  }
  *code_point = value;
  at_ += extra + 1;
  return true;
}

}  // namespace platform
