// Run-length XOR encoding of a rectangle's changes, written so that the unchanged bulk of a
// rectangle costs about one instruction a pixel and only the changed pixels are written.
#include "framework/core/xor_runs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace xor_runs {
namespace {

using platform::ColorValue;

// A run of changed pixels ends at three unchanged ones in a row: a shorter gap is cheaper to
// carry inside the run (as zeros) than a new run's two header words.
constexpr int kRunGap = 3;

// Two pixels as one word; rows need not be 8-byte aligned.
inline std::uint64_t two_pixels(const ColorValue* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Four pixels as one vector (a 128-bit register where the machine has them, four words where
// it has not); rows need not be 16-byte aligned.
typedef std::uint32_t FourPixels __attribute__((vector_size(16)));
inline FourPixels four_pixels(const ColorValue* p) {
  FourPixels v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether the rows agree over [from, to). Nearly every row a frame redraws comes out as it
// was, so this is the common case and is made cheap: the XORs of eight pixels at a time are
// gathered with no test until the end (a changed row is then looked at again, pixel by pixel,
// which is rare), and the interval's last eight pixels are taken as one more block, overlapping
// the one before, rather than ending in a loop of single pixels.
bool rows_agree(const ColorValue* a, const ColorValue* b, int from, int to) {
  const int n = to - from;
  a += from;
  b += from;
  if (n < 8) {
    ColorValue d = 0;
    for (int x = 0; x < n; ++x) d |= a[x] ^ b[x];
    return d == 0;
  }
  FourPixels d = four_pixels(a + n - 8) ^ four_pixels(b + n - 8);
  d |= four_pixels(a + n - 4) ^ four_pixels(b + n - 4);
  for (int x = 0; x + 8 <= n; x += 8) {
    d |= four_pixels(a + x) ^ four_pixels(b + x);
    d |= four_pixels(a + x + 4) ^ four_pixels(b + x + 4);
  }
  return (d[0] | d[1] | d[2] | d[3]) == 0;
}

// The first column in [from, to) where the rows differ, or to. Most of what is looked at is
// unchanged, so the rows are compared eight pixels at a time, as four 64-bit words whose XORs
// are tested together, and what is left of the interval two pixels at a time; only the word
// that differs is looked at pixel by pixel. Each word is loaded straight into a register: a
// copy into an array first costs twice the instructions.
int first_difference(const ColorValue* a, const ColorValue* b, int from, int to) {
  int x = from;
  for (; x + 8 <= to; x += 8) {
    const std::uint64_t d = (two_pixels(a + x) ^ two_pixels(b + x)) | (two_pixels(a + x + 2) ^ two_pixels(b + x + 2)) |
                            (two_pixels(a + x + 4) ^ two_pixels(b + x + 4)) |
                            (two_pixels(a + x + 6) ^ two_pixels(b + x + 6));
    if (d != 0) break;
  }
  for (; x + 2 <= to; x += 2) {
    if (two_pixels(a + x) != two_pixels(b + x)) break;
  }
  for (; x < to; ++x) {
    if (a[x] != b[x]) return x;
  }
  return to;
}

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

// Rows from top to bottom that the same rectangles hold, and the columns they hold there
// (within the box's rows, in order, apart): spans_[first, first + count).
struct Band {
  int top = 0;
  int bottom = 0;
  std::size_t first = 0;
  std::size_t count = 0;
};

// Reused from call to call: a frame's bands would otherwise allocate each time.
struct Scratch {
  std::vector<int> edges;
  std::vector<Band> bands;
  std::vector<std::pair<int, int>> spans;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Cuts the box's rows where a rectangle starts or ends, so that each band's columns are found
// and joined once rather than on every row: a frame's rectangles are few, its rows many.
void find_bands(const platform::PixelRect& box, std::span<const platform::PixelRect> rects, Scratch& s) {
  s.edges.clear();
  s.bands.clear();
  s.spans.clear();
  for (const platform::PixelRect& r : rects) {
    const platform::PixelRect in = intersect_rects(r, box);
    if (in.empty()) continue;
    s.edges.push_back(in.top);
    s.edges.push_back(in.bottom);
  }
  std::sort(s.edges.begin(), s.edges.end());
  s.edges.erase(std::unique(s.edges.begin(), s.edges.end()), s.edges.end());
  for (std::size_t e = 0; e + 1 < s.edges.size(); ++e) {
    Band band{s.edges[e], s.edges[e + 1], s.spans.size(), 0};
    for (const platform::PixelRect& r : rects) {
      const platform::PixelRect in = intersect_rects(r, box);
      if (!in.empty() && in.top <= band.top && in.bottom >= band.bottom) {
        s.spans.emplace_back(in.left - box.left, in.right - box.left);
      }
    }
    const auto begin = s.spans.begin() + static_cast<std::ptrdiff_t>(band.first);
    std::sort(begin, s.spans.end());
    // Joined where they overlap or touch: one interval is one scan.
    auto kept = begin;
    for (auto it = begin; it != s.spans.end(); ++it) {
      if (kept != begin && it->first <= std::prev(kept)->second) {
        std::prev(kept)->second = std::max(std::prev(kept)->second, it->second);
      } else {
        *kept++ = *it;
      }
    }
    s.spans.erase(kept, s.spans.end());
    band.count = s.spans.size() - band.first;
    if (band.count > 0) s.bands.push_back(band);
  }
}

}  // namespace

void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& rect,
            std::vector<std::uint32_t>& out) {
  encode(kept, now, rect, std::span<const platform::PixelRect>(&rect, 1), out);
}

void encode(platform::Surface& kept, const platform::Surface& now, const platform::PixelRect& box,
            std::span<const platform::PixelRect> rects, std::vector<std::uint32_t>& out) {
  if (box.empty()) return;
  const auto width = static_cast<std::uint32_t>(box.width());
  Scratch& s = scratch();
  find_bands(box, rects, s);
  std::uint32_t skip = 0;  // unchanged or unlooked-at pixels since the end of the last run
  int y = box.top;         // rows before it are counted
  for (const Band& band : s.bands) {
    skip += static_cast<std::uint32_t>(band.top - y) * width;
    const std::span<const std::pair<int, int>> spans(s.spans.data() + band.first, band.count);
    for (y = band.top; y < band.bottom; ++y) {
      ColorValue* old_row = kept.row(y) + box.left;
      const ColorValue* new_row = now.row(y) + box.left;
      int at = 0;  // columns before it are counted
      for (const auto& [from, to] : spans) {
        skip += static_cast<std::uint32_t>(from - at);
        skip = rows_agree(old_row, new_row, from, to) ? skip + static_cast<std::uint32_t>(to - from)
                                                      : encode_interval(old_row, new_row, from, to, skip, out);
        at = to;
      }
      skip += width - static_cast<std::uint32_t>(at);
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
