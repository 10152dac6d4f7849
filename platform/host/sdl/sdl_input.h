// Translations between SDL's keyboard and text world and ours: KEY_ codes from SDL key codes,
// Latin-1 characters from SDL's UTF-8 text, and UTF-8 titles from our Latin-1 ones.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace platform::sdl {

// The KEY_ code of an SDL key (letters as 'A'..'Z', digits as '0'..'9'); KEY_OTHER for the rest.
int key_code_of(SDL_Keycode sym);

// The KEY_ code a typed character comes from, for text that arrives without a key press of its
// own (a key the keyboard map does not know, an input method).
int key_code_of_character(char32_t character);

// The character a key types when no text event tells it: Enter 13, Backspace 8, and with Ctrl
// held (Alt not) the control character of a letter, Ctrl+A 1 to Ctrl+Z 26 (Ctrl+H is Backspace,
// Ctrl+J a line feed, Ctrl+M Enter); 0 otherwise.
unsigned char character_of_key(SDL_Keycode sym, Uint16 modifiers);

// Whether the text event that follows this key's press is the text that key typed. Modifier
// and lock keys type nothing, so text after them belongs to a key SDL did not report.
bool key_types_text(SDL_Scancode scancode);

// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> decode_utf8(const char* text);

// Our strings are Latin-1; SDL and X want UTF-8.
std::string latin1_to_utf8(const char* text);
// A window title as SDL takes it: from Latin-1, or under UTF-8 as it is with every malformed
// byte replaced.
std::string title_to_utf8(const char* text);

}  // namespace platform::sdl
