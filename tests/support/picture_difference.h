// How two pictures differ, pixel by pixel: the one comparison every picture test makes, whether
// it wants a yes or no, a count, or the first pixel to name in its message.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/raster/surface.h"

namespace picture {

struct Difference {
  bool sizes_differ = false;
  long pixels = 0;   // pixels that differ: when the sizes differ, all of the larger picture's
  int first_x = -1;  // the first of them in reading order
  int first_y = -1;
  bool none() const { return pixels == 0; }
};

inline Difference difference(const platform::Surface& a, const platform::Surface& b) {
  Difference d;
  if (a.width() != b.width() || a.height() != b.height()) {
    d.sizes_differ = true;
    d.pixels = std::max(long{a.width()} * a.height(), long{b.width()} * b.height());
    d.first_x = d.first_y = 0;
    return d;
  }
  const std::size_t row_bytes = sizeof(platform::ColorValue) * static_cast<std::size_t>(a.width());
  for (int y = 0; y < a.height(); ++y) {
    const platform::ColorValue* p = a.row(y);
    const platform::ColorValue* q = b.row(y);
    if (std::memcmp(p, q, row_bytes) == 0) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (p[x] == q[x]) continue;
      if (d.pixels++ == 0) {
        d.first_x = x;
        d.first_y = y;
      }
    }
  }
  return d;
}

inline bool same(const platform::Surface& a, const platform::Surface& b) { return difference(a, b).none(); }

}  // namespace picture
