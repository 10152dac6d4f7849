// The colour-code and text-code registries: grow-only lists that live until the process ends.
#include "framework/core/code_registries.h"

#include <cmath>
#include <cstring>

#include "framework/graphics/colors.h"

ColorCodeEntry* ColorCodeRegistry = nullptr;
TextCodeEntry* TextCodeRegistry = nullptr;

double next_color_code = 0.002;
double next_text_code = 0.001;

namespace {

bool color_registry_seeded = false;

// Copies at most CODE_NAME_MAX characters of `name` into `out` (which holds CODE_NAME_MAX + 1),
// so entering and looking up a long name agree on the same stored form.
void cut_name(const char* name, char* out) {
  if (name == nullptr) name = "";
  std::size_t n = std::strlen(name);
  if (n > static_cast<std::size_t>(CODE_NAME_MAX)) n = CODE_NAME_MAX;
  std::memcpy(out, name, n);
  out[n] = '\0';
}

void push_color(const char* name, int colorIndex, double code) {
  // Entries are never freed: a registry entry lives as long as the process, and decoding
  // hands out pointers into it.
  auto* entry = new ColorCodeEntry{};
  cut_name(name, entry->name);
  entry->colorIndex = colorIndex;
  entry->code = code;
  entry->next = ColorCodeRegistry;
  ColorCodeRegistry = entry;
}

bool same_code(double a, double b) { return std::fabs(a - b) < CODE_MATCH_TOLERANCE; }

// Entries a reset took out of the registries, still owned here.
ColorCodeEntry* retired_colors = nullptr;
TextCodeEntry* retired_texts = nullptr;

// Puts the whole list in front of the retired ones and empties it.
template <typename Entry>
void retire(Entry*& list, Entry*& retired) {
  if (list == nullptr) return;
  Entry* last = list;
  while (last->next != nullptr) last = last->next;
  last->next = retired;
  retired = list;
  list = nullptr;
}

}  // namespace

void reset_code_registries() {
  retire(ColorCodeRegistry, retired_colors);
  retire(TextCodeRegistry, retired_texts);
  next_color_code = 0.002;
  next_text_code = 0.001;
  color_registry_seeded = false;
}

void seed_color_code_registry() {
  if (color_registry_seeded) return;
  color_registry_seeded = true;
  // White first so that black ends up at the head.
  push_color("white", 0, 0.001);
  push_color("black", COLOR_BLACK, 0.0);
}

const ColorCodeEntry* find_color_code_by_name(const char* name) {
  seed_color_code_registry();
  if (name == nullptr) return nullptr;
  char key[CODE_NAME_MAX + 1];
  cut_name(name, key);
  for (const ColorCodeEntry* e = ColorCodeRegistry; e != nullptr; e = e->next) {
    if (std::strcmp(e->name, key) == 0) return e;
  }
  return nullptr;
}

const TextCodeEntry* find_text_code_by_name(const char* text) {
  if (text == nullptr) return nullptr;
  char key[CODE_NAME_MAX + 1];
  cut_name(text, key);
  for (const TextCodeEntry* e = TextCodeRegistry; e != nullptr; e = e->next) {
    if (std::strcmp(e->text, key) == 0) return e;
  }
  return nullptr;
}

const ColorCodeEntry* find_color_code_by_code(double code) {
  seed_color_code_registry();
  for (const ColorCodeEntry* e = ColorCodeRegistry; e != nullptr; e = e->next) {
    if (same_code(code, e->code)) return e;
  }
  return nullptr;
}

const TextCodeEntry* find_text_code_by_code(double code) {
  for (const TextCodeEntry* e = TextCodeRegistry; e != nullptr; e = e->next) {
    if (same_code(code, e->code)) return e;
  }
  return nullptr;
}

double enter_color_code(const char* name) {
  if (name == nullptr) name = "";
  if (const ColorCodeEntry* e = find_color_code_by_name(name)) return e->code;
  char key[CODE_NAME_MAX + 1];
  cut_name(name, key);
  // The colour is loaded under the name the entry keeps, so the two always agree.
  const int index = load_color(key);
  const double code = next_color_code;
  push_color(key, index, code);
  next_color_code += CODE_STEP;
  return code;
}

double enter_text_code(const char* text) {
  if (text == nullptr) text = "";
  if (const TextCodeEntry* e = find_text_code_by_name(text)) return e->code;
  auto* entry = new TextCodeEntry{};
  cut_name(text, entry->text);
  entry->code = next_text_code;
  entry->next = TextCodeRegistry;
  TextCodeRegistry = entry;
  next_text_code += CODE_STEP;
  return entry->code;
}
