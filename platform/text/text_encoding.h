// How the bytes of a text name its characters: Latin-1 (one byte each, as every text is read
// unless a program asks otherwise) or UTF-8. One setting for the whole process, made before
// the first text is drawn or measured.
#pragma once

namespace platform {

enum class TextEncoding { Latin1, Utf8 };

void set_text_encoding(TextEncoding encoding);
TextEncoding text_encoding();

// The characters of text[0 .. length) as code points, in the encoding in force when made.
// Under UTF-8 a byte that does not begin a well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, a value past U+10FFFF, a sequence cut short) reads as U+FFFD and
// reading goes on at the next byte, so no text is ever cut off by a bad byte.
class CharacterReader {
 public:
  CharacterReader(const char* text, int length);
  // The next character; false at the end.
  bool next(char32_t* code_point);

 private:
  const unsigned char* at_;
  const unsigned char* end_;
  bool utf8_;
};

}  // namespace platform
