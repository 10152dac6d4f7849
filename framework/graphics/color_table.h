// The built-in table of colour names and their values.
#pragma once

#include "framework/graphics/gc.h"

struct ColorTableRow {
  const char* name;
  ColorValue value;
};

extern const ColorTableRow color_table[];
extern const int color_table_size;
