// The font table: specifications parsed into font requests, selection into the GC, measuring.
#include "framework/graphics/fonts.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "framework/graphics/gc.h"
#include "framework/graphics/graphics_messages.h"
#include "framework/graphics/graphics_state.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"

namespace {

constexpr std::size_t kFaceLimit = FONT_FACE_LIMIT;

struct FontEntry {
  std::string spec;
  platform::FontRequest description;
  std::unique_ptr<platform::Font> owned;  // empty for the system font, which the platform owns
  const platform::Font* font = nullptr;
};

// Made on first use and never destroyed: a program's static animator sets up the graphics
// layer while static objects are still being constructed, and its view draws text while they
// are being destroyed, so the table must not depend on the order of either.
FontEntry* font_table() {
  static FontEntry* const table = new FontEntry[MAX_FONTS];
  return table;
}
int font_count = 0;
int current_font = -1;

// Reads the height the way "%ld" would (leading blanks, a sign, digits), but with a defined
// result for values beyond the range of long; false when no integer is there.
bool read_height(const char* text, int* height) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  if (value > INT_MAX) *height = INT_MAX;
  else if (value < -INT_MAX) *height = -INT_MAX;
  else *height = static_cast<int>(value);
  return true;
}

void parse_spec(const char* spec, platform::FontRequest* request) {
  *request = platform::FontRequest{};
  const char* bar = std::strchr(spec, '|');
  if (bar == nullptr) return;  // no face and no height: the default face at its default size

  const std::size_t face_length = static_cast<std::size_t>(bar - spec);
  request->face.assign(spec, face_length < kFaceLimit ? face_length : kFaceLimit);

  if (const char* styles = std::strchr(bar + 1, '|')) {
    for (const char* c = styles + 1; *c != '\0'; ++c) {
      const FontStyleLetter* style = nullptr;
      for (int i = 0; i < font_style_letter_count; ++i) {
        if (font_style_letters[i].letter == *c) style = &font_style_letters[i];
      }
      if (style != nullptr) {
        style->apply(request);
      } else {
        graphics_error("load_font", "font syntax error: invalid font style\n");
      }
    }
  }

  int height = 0;
  if (read_height(bar + 1, &height)) {
    // A positive height is a character height; a negative one asks for a cell height (leading
    // included), which is what a font request's negative height means too.
    request->char_height = height;
  } else {
    graphics_error("load_font", "font syntax error: invalid font height specification\n");
  }
}

}  // namespace

const FontStyleLetter font_style_letters[] = {
    {'B', "bold (weight 700)", [](platform::FontRequest* r) { r->weight = 700; }},
    {'I', "italic", [](platform::FontRequest* r) { r->italic = true; }},
    {'U', "underlined", [](platform::FontRequest* r) { r->underline = true; }},
    {'S', "struck out", [](platform::FontRequest* r) { r->strike_out = true; }},
};
const int font_style_letter_count = static_cast<int>(std::size(font_style_letters));

int load_font(const char* spec) {
  if (spec == nullptr) return 0;
  if (font_count >= MAX_FONTS) {
    graphics_error("load_font", "max number of fonts already used");
    return 0;
  }
  for (int i = 0; i < font_count; ++i) {
    if (font_table()[i].spec == spec) return i;
  }

  FontEntry entry;
  if (spec[0] == '\0') {
    entry.font = &platform::system_font();
    entry.description = entry.font->request();
  } else {
    parse_spec(spec, &entry.description);
    entry.owned = platform::Font::open(entry.description);
    if (!entry.owned) {
      graphics_error("load_font", "font not available");
      return 0;
    }
    entry.font = entry.owned.get();
  }
  entry.spec = spec;
  font_table()[font_count] = std::move(entry);
  return font_count++;
}

int set_font(int index) {
  if (index == current_font) return index;
  if (index >= 0 && index < font_count) {
    const int previous = current_font;
    current_font = index;
    gcSetFont(currentGC(), font_table()[index].font);
    return previous;
  }
  graphics_error("set_font", "undefined font");
  return current_font;
}

void text_info(int font, const char* string, int* width, int* height, int* xOffset, int* yOffset) {
  const auto put = [](int* out, int value) {
    if (out != nullptr) *out = value;
  };
  put(width, 0);
  put(height, 0);
  put(xOffset, 0);
  put(yOffset, 0);
  if (static_cast<unsigned>(font) >= static_cast<unsigned>(font_count)) {
    graphics_error("text_info", "undefined font");
    return;
  }
  if (string == nullptr) return;

  // The font knows its own metrics and advances, so no window or context is needed to measure.
  const platform::Font& f = *font_table()[font].font;
  std::int64_t sum = 0;
  const std::size_t length = std::strlen(string);
  platform::CharacterReader characters(string, length > INT_MAX ? INT_MAX : static_cast<int>(length));
  for (char32_t c = 0; characters.next(&c);) sum += f.advance_of(c);
  put(width, sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
  put(height, f.metrics().ascent + f.metrics().descent);
  put(xOffset, 0);
  put(yOffset, 1);
}

int currentFont() { return current_font; }

int loaded_font_count() { return font_count; }

const platform::Font* font_handle(int index) {
  if (index < 0 || index >= font_count) return nullptr;
  return font_table()[index].font;
}

void empty_font_table() {
  for (int i = 0; i < MAX_FONTS; ++i) font_table()[i] = FontEntry{};
  font_count = 0;
}

void release_fonts() {
  empty_font_table();
  current_font = -1;
}

void reset_font_selection() { current_font = -1; }

void use_utf8_text() { platform::set_text_encoding(platform::TextEncoding::Utf8); }
