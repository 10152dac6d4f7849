// Pixel regions against a plain grid of pixels: the exact union covers exactly what was given,
// the merging add and the boxes cover everything added and never overlap, the cover keeps to
// its count.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/raster/pixel_region.h"

namespace {

using platform::PixelRect;
using platform::PixelRegion;

constexpr int kSide = 40;

// How many of the rectangles cover each pixel of a kSide x kSide grid.
std::vector<int> coverage(std::span<const PixelRect> rects) {
  std::vector<int> grid(kSide * kSide, 0);
  for (const PixelRect& r : rects) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x) ++grid[y * kSide + x];
    }
  }
  return grid;
}

void expect_disjoint(const PixelRegion& region) {
  for (int n : coverage(region.rects())) ASSERT_LE(n, 1);
  for (const PixelRect& r : region.rects()) EXPECT_FALSE(r.empty());
}

// Every pixel of `given` (within area) is in `got`; with exact, no other pixel is.
void expect_covers(std::span<const PixelRect> got, std::span<const PixelRect> given, bool exact) {
  const std::vector<int> want = coverage(given), have = coverage(got);
  for (int i = 0; i < kSide * kSide; ++i) {
    if (want[i] > 0) {
      ASSERT_GT(have[i], 0) << "pixel " << i % kSide << "," << i / kSide << " lost";
    } else if (exact) {
      ASSERT_EQ(have[i], 0) << "pixel " << i % kSide << "," << i / kSide << " added";
    }
  }
}

std::vector<PixelRect> random_rects(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> at(-5, kSide + 5), size(0, 15);
  std::vector<PixelRect> rects;
  for (int i = 0; i < n; ++i) {
    const int x = at(rng), y = at(rng);
    rects.push_back({x, y, x + size(rng), y + size(rng)});
  }
  return rects;
}

TEST(PixelRegionTest, UnionOfIsExactlyTheGivenPixelsWithoutOverlap) {
  const std::vector<std::vector<PixelRect>> cases = {
      {},
      {{3, 3, 3, 9}},                                  // empty only
      {{2, 2, 10, 10}},                                // one
      {{0, 0, 10, 10}, {5, 5, 15, 15}},                // overlapping
      {{0, 0, 10, 10}, {10, 0, 20, 10}},               // side by side: one run
      {{0, 0, 20, 20}, {5, 5, 8, 8}},                  // nested
      {{0, 5, 30, 8}, {12, 0, 15, 30}, {2, 2, 4, 4}},  // a cross and an island
  };
  for (const std::vector<PixelRect>& given : cases) {
    const PixelRegion region = PixelRegion::union_of(given);
    expect_disjoint(region);
    expect_covers(region.rects(), given, true);
  }
  EXPECT_EQ(PixelRegion::union_of(cases[4]).size(), 1u);
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const std::vector<PixelRect> given = random_rects(rng, 1 + round % 9);
    const PixelRegion region = PixelRegion::union_of(given);
    expect_disjoint(region);
    expect_covers(region.rects(), given, true);
  }
}

TEST(PixelRegionTest, MergingAddKeepsEveryPixelApartAndWithinItsCount) {
  const PixelRect area{0, 0, kSide, kSide};
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    const std::vector<PixelRect> given = random_rects(rng, 1 + round % 20);
    PixelRegion region;
    for (const PixelRect& r : given) region.add(r, area, 64, 16);
    expect_disjoint(region);
    expect_covers(region.rects(), given, false);
    EXPECT_LE(region.size(), 16u);
    for (const PixelRect& r : region.rects()) EXPECT_TRUE(platform::rect_contains(area, r));
  }
  // A cross whose box would cost far more than its arms: the second arm is added as the parts
  // outside the first, so no pixel is presented twice and none beyond the arms.
  PixelRegion cross;
  cross.add({0, 18, 40, 22}, area, 64, 16);
  cross.add({18, 0, 22, 40}, area, 64, 16);
  expect_disjoint(cross);
  const PixelRect arms[] = {{0, 18, 40, 22}, {18, 0, 22, 40}};
  expect_covers(cross.rects(), arms, true);
  // Close neighbours are folded into one.
  PixelRegion near;
  near.add({0, 0, 10, 10}, area, 64, 16);
  near.add({0, 10, 10, 12}, area, 64, 16);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], (PixelRect{0, 0, 10, 12}));
  // Past the count, the box.
  PixelRegion many;
  for (int i = 0; i < 5; ++i) many.add({i * 8, 0, i * 8 + 1, 1}, area, 0, 4);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0], (PixelRect{0, 0, 33, 1}));
}

TEST(PixelRegionTest, BoxesAndCoverKeepEveryPixelWithinArea) {
  const PixelRect area{5, 5, 35, 35};
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    const std::vector<PixelRect> given = random_rects(rng, 1 + round % 15);
    std::vector<PixelRect> cut;
    for (const PixelRect& r : given) cut.push_back(platform::intersect_rects(r, area));
    const PixelRegion boxes = PixelRegion::boxes_of(given, area);
    expect_disjoint(boxes);
    expect_covers(boxes.rects(), cut, false);
    for (const PixelRect& r : boxes.rects()) EXPECT_TRUE(platform::rect_contains(area, r));
    for (int max : {0, 1, 3, 10}) {
      const std::vector<PixelRect> few = boxes.cover(max);
      EXPECT_LE(few.size(), static_cast<std::size_t>(std::max(max, 1)));
      expect_covers(few, cut, false);
    }
  }
  // The pair whose box adds the fewest pixels is joined: the two close ones, not the far one.
  const PixelRect three[] = {{0, 0, 4, 4}, {5, 0, 9, 4}, {30, 30, 34, 34}};
  const std::vector<PixelRect> two = PixelRegion::boxes_of(three, {0, 0, kSide, kSide}).cover(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], (PixelRect{0, 0, 9, 4}));
  EXPECT_EQ(two[1], (PixelRect{30, 30, 34, 34}));
}

TEST(PixelRegionTest, SubtractTakesOutExactlyTheHole) {
  PixelRegion region(PixelRect{0, 0, 30, 30});
  region.subtract({10, 10, 20, 20});
  region.subtract({25, -5, 40, 5});
  expect_disjoint(region);
  std::vector<int> grid = coverage(region.rects());
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool in = x < 30 && y < 30 && !(x >= 10 && x < 20 && y >= 10 && y < 20) && !(x >= 25 && y < 5);
      ASSERT_EQ(grid[y * kSide + x], in ? 1 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(region.area(), 30 * 30 - 100 - 25);
  EXPECT_EQ(region.bounds(), (PixelRect{0, 0, 30, 30}));
}

}  // namespace
