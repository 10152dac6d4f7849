// The few rectangles a shape's damage is reported as: they must hold every pixel the exact test
// lets the shape touch, stay within the footprint, and follow a slanted line far more closely
// than its box does, whichever way it slants.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/core/pixel_shape.h"
#include "framework/core/shape_cover.h"

namespace {

using platform::PixelRect;

PixelShape Segments(const std::vector<std::vector<int>>& segments, int reach) {
  PixelShape shape;
  shape.visible = true;
  shape.reach = reach;
  shape.segmentCount = static_cast<int>(segments.size());
  PixelRect box{};
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::vector<int>& s = segments[i];
    for (int k = 0; k < 4; ++k) shape.segments[i][k] = s[static_cast<std::size_t>(k)];
    // As the objects make it: the box of the ends with a margin.
    box = platform::union_rects(box, {std::min(s[0], s[2]) - reach - 1, std::min(s[1], s[3]) - reach - 1,
                                      std::max(s[0], s[2]) + reach + 3, std::max(s[1], s[3]) + reach + 3});
  }
  shape.footprint = box;
  return shape;
}

std::int64_t Area(const PixelRect& r) { return r.empty() ? 0 : std::int64_t{r.width()} * r.height(); }

bool Inside(const PixelRect& outer, const PixelRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

struct Case {
  const char* what;
  std::vector<std::vector<int>> segments;
  int reach;
  // Pixels of the cover at most this fraction of the footprint's (1: no saving is asked).
  double most;
};

TEST(ShapeCoverTest, HoldsEveryPixelTheShapeMayTouchAndFollowsTheLine) {
  const std::vector<Case> cases = {
      {"steep, down to the right", {{400, 100, 478, 366}}, 1, 0.5},
      {"steep, up to the right", {{10, 300, 60, 20}}, 0, 0.5},
      {"flat, to the right", {{67, 431, 446, 398}}, 1, 0.5},
      {"flat, to the left, wide pen", {{500, 40, 20, 120}}, 3, 0.5},
      {"diagonal", {{0, 0, 300, 300}}, 2, 0.3},
      {"nearly level: the box is already tight", {{0, 0, 400, 2}}, 1, 1.0},
      {"upright", {{50, 0, 50, 400}}, 1, 1.0},
      {"short", {{5, 5, 9, 8}}, 1, 1.0},
      {"a point", {{7, 7, 7, 7}}, 1, 1.0},
      {"with an arrowhead's two strokes", {{0, 0, 200, 90}, {200, 90, 190, 80}, {200, 90, 192, 95}}, 1, 0.7},
      {"far outside the surface", {{-5000, -300, 6000, 900}}, 1, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelShape shape = Segments(c.segments, c.reach);
    PixelRect cover[8];
    const int n = ShapeCover(shape, cover, 8);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 8);
    std::int64_t pixels = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(Inside(shape.footprint, cover[i])) << i;
      pixels += Area(cover[i]);
    }
    EXPECT_LE(static_cast<double>(pixels), c.most * static_cast<double>(Area(shape.footprint)));
    // Every pixel the exact test lets the shape touch lies in a rectangle of the cover (only a
    // window of the far line is walked: its footprint is huge).
    const PixelRect& f = shape.footprint;
    const PixelRect walked{std::max(f.left, -600), std::max(f.top, -600), std::min(f.right, 700),
                           std::min(f.bottom, 700)};
    int missed = 0;
    for (int y = walked.top; y < walked.bottom; ++y) {
      for (int x = walked.left; x < walked.right; ++x) {
        if (!ShapeMeets(shape, {x, y, x + 1, y + 1})) continue;
        bool held = false;
        for (int i = 0; i < n && !held; ++i) held = Inside(cover[i], {x, y, x + 1, y + 1});
        if (!held) ++missed;
      }
    }
    EXPECT_EQ(missed, 0);
  }
}

TEST(ShapeCoverTest, ShapesWithoutSegmentsOrRoomGiveTheirFootprint) {
  PixelShape disc;
  disc.visible = true;
  disc.footprint = {10, 20, 60, 70};
  PixelRect cover[8];
  ASSERT_EQ(ShapeCover(disc, cover, 8), 1);
  EXPECT_EQ(cover[0].left, 10);
  EXPECT_EQ(cover[0].bottom, 70);
  // A line with three segments and room for only three rectangles keeps its box.
  const PixelShape arrow = Segments({{0, 0, 200, 90}, {200, 90, 190, 80}, {200, 90, 192, 95}}, 1);
  ASSERT_EQ(ShapeCover(arrow, cover, 3), 1);
  EXPECT_EQ(Area(cover[0]), Area(arrow.footprint));
  EXPECT_EQ(ShapeCover(arrow, cover, 0), 0);
}

}  // namespace
