// Fonts loaded from "face|height|styles" specifications, selected into the GC, and measured.
#pragma once

#include "platform/platform_fwd.h"

constexpr int MAX_FONTS = 20;
constexpr int FONT_FACE_LIMIT = 31;  // characters of a specification's face name that are kept

// The style letters of a specification "face|height|letters", and what each asks for.
struct FontStyleLetter {
  char letter;
  const char* meaning;
  void (*apply)(platform::FontRequest* request);
};
extern const FontStyleLetter font_style_letters[];
extern const int font_style_letter_count;

int load_font(const char* spec);  // font index; 0 (the system font) on failure
int set_font(int index);          // returns the index it replaced
// Width, height (ascent + descent), x offset 0 and y offset 1 of string in the font.
void text_info(int font, const char* string, int* width, int* height, int* xOffset, int* yOffset);
int currentFont();

int loaded_font_count();

// Reads every text of the program as UTF-8 from here on (a Text's text, "ALTER" texts, what
// console_print writes), where by default each byte is one Latin-1 character. Characters the
// chosen face lacks come from the nearest face that has them (DejaVu has arrows, the Greek
// letters and the mathematical signs), and text sizes measure what is drawn. Call it first
// thing in program_main, before any text is made.
void use_utf8_text();
const platform::Font* font_handle(int index);  // null outside the table
