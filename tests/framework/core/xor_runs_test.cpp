// The XOR run encoding of a rectangle's changes: applied to either picture it gives the other,
// it keeps only what changed, and it leaves the kept picture equal to the new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "framework/core/xor_runs.h"

namespace {

using platform::PixelRect;
using platform::Surface;

bool Same(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return a.width() == b.width() && a.height() == b.height();
}

// Encodes before -> after within rects (all of box when there are none), then checks every
// promise on the result.
void Check(const Surface& before, const Surface& after, const PixelRect& box, const char* what,
           const std::vector<PixelRect>& rects = {}) {
  SCOPED_TRACE(what);
  Surface kept = before;
  std::vector<std::uint32_t> runs{7};  // encode appends: what was there stays
  if (rects.empty()) {
    xor_runs::encode(kept, after, box, runs);
  } else {
    xor_runs::encode(kept, after, box, rects, runs);
  }
  ASSERT_EQ(runs.front(), 7u);
  // Outside the rectangles the kept picture is left as it was; inside it is the new one.
  const std::vector<PixelRect> looked = rects.empty() ? std::vector<PixelRect>{box} : rects;
  Surface expected = before;
  for (const PixelRect& r : looked) {
    platform::copy_surface_area(expected, r.left, r.top, r.width(), r.height(), after, r.left, r.top,
                                expected.bounds());
  }
  EXPECT_TRUE(Same(kept, expected));
  Surface back = expected;
  xor_runs::apply(back, box, runs.data() + 1, runs.size() - 1);
  EXPECT_TRUE(Same(back, before)) << "new -> old";
  xor_runs::apply(back, box, runs.data() + 1, runs.size() - 1);
  EXPECT_TRUE(Same(back, expected)) << "old -> new";
  // No XOR value is kept for more than the changed pixels plus the short gaps inside runs.
  std::size_t changed = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) changed += expected.pixel(x, y) != before.pixel(x, y);
  }
  if (changed == 0) {
    EXPECT_EQ(runs.size(), 1u) << "an unchanged rectangle keeps nothing";
  }
  EXPECT_LE(runs.size() - 1, 2 + changed * 5) << "each run costs two header words and at most 3 gap pixels";
}

TEST(XorRunsTest, ChangesAtEveryPlaceOfARowRoundTrip) {
  // Rows of 37 pixels: blocks of eight and a tail, changes at both ends, on block edges, gaps
  // of two (carried inside a run) and three (a new run), and a row changed whole.
  const int w = 37, h = 6;
  Surface before(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) before.set_pixel(x, y, platform::rgb(x, y, 9));
  }
  struct Case {
    const char* what;
    std::vector<platform::PixelPoint> points;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"first and last pixel of the picture", {{0, 0}, {w - 1, h - 1}}},
      {"both sides of a block edge", {{7, 1}, {8, 1}, {15, 2}, {16, 2}}},
      {"in the tail after the last block", {{33, 3}, {35, 3}}},
      {"a gap of two, then of three", {{3, 4}, {6, 4}, {10, 4}}},
      {"the last pixel of one row and the first of the next", {{w - 1, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    Surface after = before;
    for (const platform::PixelPoint p : c.points) after.set_pixel(p.x, p.y, after.pixel(p.x, p.y) ^ 0x00FF00u);
    Check(before, after, before.bounds(), c.what);
    Check(before, after, {1, 1, w - 2, h - 1}, c.what);  // a rectangle inside, rows not from 0
  }
  Surface whole = before;
  whole.fill(platform::rgb(1, 2, 3));
  Check(before, whole, before.bounds(), "every pixel");
}

TEST(XorRunsTest, RandomChangesInRandomRectanglesRoundTrip) {
  std::mt19937 random(15);
  for (int round = 0; round < 200; ++round) {
    const int w = 1 + static_cast<int>(random() % 70), h = 1 + static_cast<int>(random() % 12);
    Surface before(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) before.set_pixel(x, y, random() & 0xFFFFFFu);
    }
    Surface after = before;
    const int changes = static_cast<int>(random() % 40);
    for (int i = 0; i < changes; ++i) {
      after.set_pixel(static_cast<int>(random() % w), static_cast<int>(random() % h), random() & 0xFFFFFFu);
    }
    const int left = static_cast<int>(random() % w), top = static_cast<int>(random() % h);
    const PixelRect rect{left, top, left + 1 + static_cast<int>(random() % (w - left)),
                         top + 1 + static_cast<int>(random() % (h - top))};
    Check(before, after, rect, "random");
    // Several rectangles within the box, apart, side by side or overlapping: only their pixels
    // are looked at, the rest of the box counted as unchanged.
    std::vector<PixelRect> rects;
    const int n = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < n; ++i) {
      const int l = rect.left + static_cast<int>(random() % rect.width());
      const int t = rect.top + static_cast<int>(random() % rect.height());
      rects.push_back({l, t, l + 1 + static_cast<int>(random() % (rect.right - l)),
                       t + 1 + static_cast<int>(random() % (rect.bottom - t))});
    }
    Check(before, after, rect, "random rectangles", rects);
  }
}

}  // namespace
