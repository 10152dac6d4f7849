// Run-length XOR encoding of a rectangle's changes, written so that the unchanged bulk of a
// rectangle costs a few instructions per eight pixels and only the changed pixels are written.
#include "framework/core/xor_runs.h"

#include <cstring>

namespace xor_runs {
namespace {

using platform::ColorValue;

// A run of changed pixels ends at three unchanged ones in a row: a shorter gap is cheaper to
// carry inside the run (as zeros) than a new run's two header words.
constexpr int kRunGap = 3;

// The first column in [from, width) where the rows differ, or width. Most of a rectangle is
// unchanged, so the rows are compared eight pixels at a time, as four 64-bit words whose XORs
// are tested together; only a block that differs is looked at pixel by pixel.
int first_difference(const ColorValue* a, const ColorValue* b, int from, int width) {
  int x = from;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t wa[4], wb[4];
    std::memcpy(wa, a + x, sizeof wa);  // rows need not be 8-byte aligned
    std::memcpy(wb, b + x, sizeof wb);
    if (((wa[0] ^ wb[0]) | (wa[1] ^ wb[1]) | (wa[2] ^ wb[2]) | (wa[3] ^ wb[3])) != 0) break;
  }
  for (; x < width; ++x) {
    if (a[x] != b[x]) return x;
  }
  return width;
}

}  // namespace

void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& rect,
            std::vector<std::uint32_t>& out) {
  const int width = rect.width();
  std::uint32_t skip = 0;  // unchanged pixels since the end of the last run, across rows
  for (int y = rect.top; y < rect.bottom; ++y) {
    ColorValue* old_row = kept.row(y) + rect.left;
    const ColorValue* new_row = now.row(y) + rect.left;
    int done = 0;  // pixels of this row already counted in skip or in a run
    for (;;) {
      const int x = first_difference(old_row, new_row, done, width);
      skip += static_cast<std::uint32_t>(x - done);
      if (x == width) break;
      int last_changed = x;
      for (int i = x + 1, unchanged = 0; i < width && unchanged < kRunGap; ++i) {
        if (old_row[i] != new_row[i]) {
          last_changed = i;
          unchanged = 0;
        } else {
          ++unchanged;
        }
      }
      const int end = last_changed + 1;
      const std::size_t header = out.size();
      out.resize(header + 2 + static_cast<std::size_t>(end - x));
      std::uint32_t* p = out.data() + header;
      *p++ = skip;
      *p++ = static_cast<std::uint32_t>(end - x);
      // Only the changed pixels are brought up to date: everywhere else kept already equals now.
      for (int i = x; i < end; ++i) {
        *p++ = old_row[i] ^ new_row[i];
        old_row[i] = new_row[i];
      }
      skip = 0;
      done = end;
    }
  }
}

void apply(platform::Surface& picture, const platform::PixelRect& rect, const std::uint32_t* runs,
           std::size_t count) {
  const std::size_t width = static_cast<std::size_t>(rect.width());
  std::size_t at = 0;  // pixel index within the rectangle, row by row
  std::size_t i = 0;
  while (i + 1 < count) {
    at += runs[i];
    const std::uint32_t length = runs[i + 1];
    i += 2;
    ColorValue* p = picture.row(rect.top + static_cast<int>(at / width)) + rect.left + static_cast<int>(at % width);
    for (std::uint32_t k = 0; k < length; ++k) p[k] ^= runs[i + k];
    i += length;
    at += length;
  }
}

}  // namespace xor_runs
