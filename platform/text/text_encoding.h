// How the bytes of a text name its characters: Latin-1 (one byte each, as every text is read
// unless a program asks otherwise) or UTF-8. One setting for the whole process, made before
// the first text is drawn or measured.
#pragma once

namespace platform {

enum class TextEncoding { Latin1, Utf8 };

void set_text_encoding(TextEncoding encoding);
TextEncoding text_encoding();

// The character that text[0 .. length) begins with, in *code_point, and how many bytes it takes
// (0 only for an empty text). Under UTF-8 a byte that does not begin a well-formed sequence (a
// stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a sequence cut
// short) reads as U+FFFD on its own, so no text is ever cut off by a bad byte.
int read_character(const char* text, int length, char32_t* code_point);

// Where the character that ends at text[index] begins (index > 0; index - 1 under Latin-1).
int character_start_before(const char* text, int index);

// The character's bytes in the encoding in force, in out; how many (up to 4), or 0 when the
// encoding has no room for it (past U+00FF under Latin-1; a surrogate or past U+10FFFF).
int write_character(char32_t code_point, char* out);

// Whether a character typed on the keyboard can be taken: every one up to U+00FF, and beyond it
// under UTF-8 only (hosts drop the others, as if they had not been typed).
inline bool typable_character(char32_t c) { return c <= 0xFF || (text_encoding() == TextEncoding::Utf8 && c <= 0x10FFFF); }

// The characters of text[0 .. length) as code points, in the encoding in force when made.
class CharacterReader {
 public:
  CharacterReader(const char* text, int length);
  // The next character; false at the end.
  bool next(char32_t* code_point);

 private:
  const char* at_;
  int left_;
  bool utf8_;
};

}  // namespace platform
