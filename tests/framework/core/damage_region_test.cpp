// A frame's damaged rectangles brought down to the few a clip holds: nothing added is lost, the
// count stays within the limit, and past many rectangles only their box is kept.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/core/damage_region.h"

namespace {

using platform::PixelRect;

bool Covered(std::span<const PixelRect> rects, int x, int y) {
  for (const PixelRect& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

TEST(DamageRegionTest, KeepsEveryPixelWithinTheLimitAndJoinsOverlaps) {
  DamageRegion region;
  EXPECT_TRUE(region.Empty());
  // A staircase of twelve bands, and one rectangle overlapping the first.
  for (int i = 0; i < 12; ++i) region.Add({i * 20, i * 10, i * 20 + 24, i * 10 + 10});
  region.Add({0, 5, 30, 12});
  const PixelRect area{0, 0, 200, 100};
  const std::span<const PixelRect> within = region.Within(area, 10);
  ASSERT_LE(within.size(), 10u);
  for (int i = 0; i < 12; ++i) {
    for (int y = i * 10; y < i * 10 + 10; ++y) {
      for (int x = i * 20; x < i * 20 + 24; ++x) {
        if (x < area.right && y < area.bottom) {
          EXPECT_TRUE(Covered(within, x, y)) << x << "," << y;
        }
      }
    }
  }
  for (const PixelRect& r : within) {
    EXPECT_LE(r.right, area.right);
    EXPECT_LE(r.bottom, area.bottom);
  }
  // Nowhere near the staircase stays out.
  EXPECT_FALSE(Covered(within, 190, 5));
}

TEST(DamageRegionTest, PastManyRectanglesOnlyTheirBoxIsKept) {
  DamageRegion region;
  const int many = static_cast<int>(DamageRegion::kMaxKept) + 5;
  for (int i = 0; i < many; ++i) region.Add({i * 4, 0, i * 4 + 2, 2});
  const std::span<const PixelRect> within = region.Within({0, 0, 1000, 1000}, 10);
  ASSERT_EQ(within.size(), 1u);
  EXPECT_EQ(within[0].left, 0);
  EXPECT_EQ(within[0].right, (many - 1) * 4 + 2);
  EXPECT_EQ(within[0].bottom, 2);
  region.Clear();
  EXPECT_TRUE(region.Empty());
  region.Add({5, 5, 6, 6});
  region.Add({50, 50, 51, 51});
  EXPECT_EQ(region.Within({0, 0, 100, 100}, 10).size(), 2u);
}

}  // namespace
