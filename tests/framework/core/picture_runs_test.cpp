// Whole pictures as runs of one colour: decoding gives the picture back pixel for pixel, runs
// cross rows, and runs that say more than the picture holds are cut at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "framework/core/picture_runs.h"

namespace {

using platform::Surface;

Surface Filled(int width, int height, int colors, unsigned seed) {
  Surface s(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Long runs of a few colours, as pictures of shapes on a background have.
      s.set_pixel(x, y, colors == 0 ? 0x123456u : static_cast<std::uint32_t>(random() % 50 == 0 ? random() % colors : 0));
    }
  }
  return s;
}

TEST(PictureRuns, DecodeGivesThePictureBack) {
  struct Case {
    int width, height, colors;
  };
  for (const Case c : {Case{1, 1, 0}, Case{7, 3, 0}, Case{64, 40, 3}, Case{33, 17, 1000}, Case{1, 50, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " colours " << c.colors);
    const Surface picture = Filled(c.width, c.height, c.colors, 5);
    std::vector<std::uint32_t> runs;
    picture_runs::encode(picture, runs);
    ASSERT_EQ(runs.size() % 2, 0u);
    if (c.colors == 0) {
      EXPECT_EQ(runs.size(), 2u) << "one colour is one run across every row";
    }
    Surface back(c.width, c.height);
    back.fill(0xABCDEFu);
    picture_runs::decode(runs.data(), runs.size(), back);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(PictureRuns, RunsBeyondThePictureAreCut) {
  Surface picture(4, 2);
  picture.fill(1);
  // 5 pixels of 7, then a run of four billion: the rest of the picture and not a pixel more;
  // a last word without its colour is ignored.
  const std::vector<std::uint32_t> runs{5, 7, 0xFFFFFFFFu, 9, 3};
  picture_runs::decode(runs.data(), runs.size(), picture);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(picture.pixel(i % 4, i / 4), i < 5 ? 7u : 9u) << i;
  Surface empty(0, 0);
  picture_runs::decode(runs.data(), runs.size(), empty);  // nothing to fill, nothing written
}

}  // namespace
