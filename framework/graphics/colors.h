// Colour names to colour indices, the table of loaded colours, and the current drawing colour.
#pragma once

#include "framework/graphics/gc.h"

constexpr int MAX_LOADED_COLORS = 256;
constexpr int COLOR_NAME_LIMIT = 100;  // names are compared cut to this many characters
constexpr int COLOR_BLACK = 7;         // the index every failed request yields

// The index of a colour name or "#rrggbb"; loads it on first use. Null: the current index.
int load_color(const char* name);
ColorValue GetXColor(int index);
// Makes a loaded colour the GC's foreground; returns the index it replaced.
int set_color(int index);

// The number of loaded colours.
int loaded_color_count();
