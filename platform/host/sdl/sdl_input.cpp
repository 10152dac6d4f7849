// Keyboard and text translations between SDL and the window system's KEY_ codes and Latin-1.
#include "platform/host/sdl/sdl_input.h"

#include <cstring>

#include "platform/text/text_encoding.h"
#include "platform/window/window.h"

namespace platform::sdl {

// Stateless translations that turn SDL keys and typed characters into KEY_ codes, and convert text
// between UTF-8, Latin-1 and code points. A key goes by its key code or scancode, a character by
// its value, and both routes give a letter the same uppercase code. The text functions read up to
// a terminating 0 and give an empty result for null.
int key_code_of(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  switch (sym) {
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return KEY_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KEY_CONTROL;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_PAGEUP: return KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return KEY_PAGE_DOWN;
    case SDLK_END: return KEY_END;
    case SDLK_HOME: return KEY_HOME;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_DELETE: return KEY_DELETE;
    default: return KEY_OTHER;
  }
}

// Both cases of a letter fold onto one code: 'q' is 113 - 97 + 65 = 81, the same as 'Q'. Digits
// and capitals already are their own codes.
int key_code_of_character(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  if (c == ' ') return KEY_SPACE;
  return KEY_OTHER;
}

unsigned char character_of_key(SDL_Keycode sym, Uint16 modifiers) {
  // Ctrl with Alt is AltGr on many keyboards, which types the key's third character instead.
  if ((modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0 && sym >= SDLK_a && sym <= SDLK_z) {
    // Ctrl+C gives 'c' - 'a' + 1 = 3.
    return static_cast<unsigned char>(sym - SDLK_a + 1);
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    default: return 0;
  }
}

bool key_types_text(SDL_Scancode scancode) {
  // SDL numbers the eight modifier keys in one unbroken run, left Ctrl to right GUI, so a range
  // test covers them.
  if (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) return false;
  switch (scancode) {
    case SDL_SCANCODE_UNKNOWN:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return false;
    default:
      return true;
  }
}

std::vector<char32_t> decode_utf8(const char* text) {
  std::vector<char32_t> out;
  if (text == nullptr) return out;
  // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char lead = *p;
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      ++p;  // a stray continuation byte or an invalid lead
      continue;
    }
    int i = 1;
    for (; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) break;  // also stops at the terminating 0
      // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (i <= extra) {
      // i is at least 1, so the loop moves on: E2 41 drops E2 and then decodes 'A'.
      p += i;  // truncated sequence: drop it, resume at the byte that broke it
      continue;
    }
    p += extra + 1;
    // Overlong forms would let one character hide behind another's bytes.
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    // extra picks the smallest value that needs that length: C0 80 decodes to 0, below 0x80, and
    // is dropped whole.
    if (cp >= kMinimum[extra] && cp <= 0x10FFFF) out.push_back(cp);
  }
  return out;
}

std::string latin1_to_utf8(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      // Two bytes suffice up to 0xFF: 0xE9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

std::string title_to_utf8(const char* text) {
  if (text_encoding() != TextEncoding::Utf8) return latin1_to_utf8(text);
  std::string out;
  // Must come before strlen, which cannot take null.
  if (text == nullptr) return out;
  CharacterReader characters(text, static_cast<int>(std::strlen(text)));
  char bytes[4];
  // bytes has no terminating 0, so the count from write_character sets how much is appended.
  for (char32_t c = 0; characters.next(&c);) out.append(bytes, static_cast<std::size_t>(write_character(c, bytes)));
  return out;
}

}  // namespace platform::sdl
