// Run-length XOR encoding of a rectangle's changes, written so that the unchanged bulk of a
// rectangle costs a few instructions per eight pixels and only the changed pixels are written.
#include "framework/core/xor_runs.h"

#include <algorithm>
#include <cstring>
#include <utility>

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


// Reused from call to call: a frame's rows would otherwise allocate each time.
std::vector<std::pair<int, int>>& spans_scratch() {
  static std::vector<std::pair<int, int>> spans;
  return spans;
}

}  // namespace

namespace {

// The runs of one row's pixels [from, to) (columns within the box's row), after skip unchanged
// pixels; returns the unchanged pixels after the last run.
std::uint32_t encode_interval(ColorValue* old_row, const ColorValue* new_row, int from, int to, std::uint32_t skip,
                              std::vector<std::uint32_t>& out) {
  int done = from;  // pixels of the interval already counted in skip or in a run
  for (;;) {
    const int x = first_difference(old_row, new_row, done, to);
    skip += static_cast<std::uint32_t>(x - done);
    if (x == to) return skip;
    int last_changed = x;
    for (int i = x + 1, unchanged = 0; i < to && unchanged < kRunGap; ++i) {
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

}  // namespace

void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& rect,
            std::vector<std::uint32_t>& out) {
  encode(kept, now, rect, std::span<const platform::PixelRect>(&rect, 1), out);
}

void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& box,
            std::span<const platform::PixelRect> rects, std::vector<std::uint32_t>& out) {
  const int width = box.width();
  std::uint32_t skip = 0;  // unchanged or unlooked-at pixels since the end of the last run
  std::vector<std::pair<int, int>>& spans = spans_scratch();
  for (int y = box.top; y < box.bottom; ++y) {
    // The row's columns that some rectangle holds, in order and joined where they overlap.
    spans.clear();
    for (const platform::PixelRect& r : rects) {
      if (y >= r.top && y < r.bottom && r.left < r.right) spans.emplace_back(r.left - box.left, r.right - box.left);
    }
    if (spans.size() > 1) std::sort(spans.begin(), spans.end());
    ColorValue* old_row = kept.row(y) + box.left;
    const ColorValue* new_row = now.row(y) + box.left;
    int at = 0;  // columns before it are counted
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const int from = std::max(spans[i].first, at);
      int to = spans[i].second;
      while (i + 1 < spans.size() && spans[i + 1].first <= to) to = std::max(to, spans[++i].second);
      if (to <= from) continue;
      skip += static_cast<std::uint32_t>(from - at);
      skip = encode_interval(old_row, new_row, from, to, skip, out);
      at = to;
    }
    skip += static_cast<std::uint32_t>(width - at);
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
