// Colour names to indices: the loaded-colour table, the built-in names, "#rrggbb", the current colour.
#include "framework/graphics/colors.h"

#include <cstring>
#include <string>

#include "framework/graphics/color_table.h"
#include "framework/graphics/graphics_messages.h"
#include "framework/graphics/graphics_state.h"

namespace {

constexpr ColorValue kUnloaded = static_cast<ColorValue>(-1);

struct LoadedColors {
  std::string names[MAX_LOADED_COLORS];
  ColorValue values[MAX_LOADED_COLORS];
  int count = 0;
  int current = -1;

  LoadedColors() { reset(); }
  void reset() {
    for (auto& name : names) std::string().swap(name);
    for (auto& value : values) value = kUnloaded;
    count = 0;
    current = -1;
  }
};

LoadedColors& loaded() {
  static LoadedColors table;
  return table;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal apart from case within the first COLOR_NAME_LIMIT characters: names of any length are
// compared as if cut there, without copying them into a buffer of that size.
bool same_name(const char* a, const char* b) {
  for (int i = 0; i < COLOR_NAME_LIMIT; ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parse_hex(const char* name, ColorValue* value) {
  if (std::strlen(name) != 7 || name[0] != '#') return false;
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    const int high = hex_digit(name[1 + 2 * i]);
    const int low = hex_digit(name[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channel[i] = high * 16 + low;
  }
  *value = platform::rgb(channel[0], channel[1], channel[2]);
  return true;
}

bool resolve(const char* name, ColorValue* value) {
  for (int i = 0; i < color_table_size; ++i) {
    if (same_name(color_table[i].name, name)) {
      *value = color_table[i].value;
      return true;
    }
  }
  return parse_hex(name, value);
}

}  // namespace

int load_color(const char* name) {
  LoadedColors& t = loaded();
  if (name == nullptr) return t.current;

  for (int i = 0; i < t.count && i < MAX_LOADED_COLORS; ++i) {
    // An empty slot name is one released at exit: "" never resolves, so no loaded name is empty.
    if (!t.names[i].empty() && same_name(t.names[i].c_str(), name)) return i;
  }
  if (t.count >= MAX_LOADED_COLORS) {
    graphics_error("already_loaded", "Max number of colors used.  Loading black");
    return COLOR_BLACK;
  }

  ColorValue value = 0;
  if (!resolve(name, &value)) {
    graphics_error("load_color: color not available", name);
    return COLOR_BLACK;
  }
  t.names[t.count] = name;
  t.values[t.count] = value;
  return t.count++;
}

ColorValue GetXColor(int index) {
  const LoadedColors& t = loaded();
  if (index >= 0 && index < t.count) return t.values[index];
  graphics_error("GetXColor", "undefined color");
  return t.values[0];
}

int set_color(int index) {
  LoadedColors& t = loaded();
  if (index == t.current) return index;
  if (index < 0 || index >= t.count) {
    graphics_error("set_color", "undefined color");
    return t.current;
  }
  gcSetForeground(currentGC(), t.values[index]);
  const int previous = t.current;
  t.current = index;
  return previous == -1 ? index : previous;
}

int loaded_color_count() { return loaded().count; }

void reset_loaded_colors() { loaded().reset(); }

// Only the names go: an index given out keeps its value, so anything that still draws while the
// process ends (or loads a colour afterwards) sees consistent colours.
void release_loaded_colors() {
  for (auto& name : loaded().names) std::string().swap(name);
}
