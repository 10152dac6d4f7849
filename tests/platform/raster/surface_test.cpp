// Surfaces, rectangle arithmetic, block copies and PNG files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/raster/png_io.h"
#include "platform/raster/raster.h"

namespace {

using namespace platform;

// Each pixel gets its own value so misplaced copies show.
Surface numbered(int w, int h) {
  Surface s(w, h);
  // The + 1 keeps pixel (0, 0) from being 0, so a copied pixel can be told from one never written.
  // Values stay distinct up to 1000 columns.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.set_pixel(x, y, static_cast<ColorValue>(y * 1000 + x + 1));
  return s;
}

TEST(Rects, IntersectAndUnion) {
  const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 8}, apart{30, 30, 40, 40}, empty{3, 3, 3, 9};
  const PixelRect i = intersect_rects(a, b);
  EXPECT_EQ((std::array{i.left, i.top, i.right, i.bottom}), (std::array{5, 5, 10, 8}));
  EXPECT_TRUE(intersect_rects(a, apart).empty());
  const PixelRect u = union_rects(a, b);
  EXPECT_EQ((std::array{u.left, u.top, u.right, u.bottom}), (std::array{0, 0, 20, 10}));
  // An empty operand adds nothing: counting its corner (3, 3) would pull the result's left and top
  // from 5 down to 3.
  const PixelRect ue = union_rects(empty, b);
  EXPECT_EQ((std::array{ue.left, ue.top, ue.right, ue.bottom}), (std::array{5, 5, 20, 8}));
}

TEST(SurfaceStore, BadSizesGiveEmptySurfaces) {
  // One bad side zeroes both, so {5, 0} has width 0 too. 30000 x 30000 is 900 million pixels,
  // which fits an int but is still refused.
  for (auto [w, h] : {std::pair{-1, 5}, {5, 0}, {INT_MAX, INT_MAX}, {kMaxSurfaceSide + 1, 1}, {30000, 30000}}) {
    Surface s(w, h);
    EXPECT_EQ(s.width(), 0) << w << "x" << h;
    EXPECT_EQ(s.height(), 0);
  }
  Surface s(3, 2);
  s.set_pixel(-1, 0, 7);
  s.set_pixel(3, 0, 7);
  EXPECT_EQ(s.pixel(5, 5), 0u);
}

TEST(SurfaceStore, ResizeKeepsPixelsInPlace) {
  Surface s = numbered(4, 3);
  // Rows must be moved, not just reread at the new width: index 1 * 6 + 3 = 9 of the old 4-wide
  // data holds 2002, not 1004.
  s.resize(6, 2);
  EXPECT_EQ(s.pixel(3, 1), 1004u);
  EXPECT_EQ(s.pixel(4, 1), 0u);
  s.resize(2, 5);
  EXPECT_EQ(s.pixel(1, 1), 1002u);
  EXPECT_EQ(s.pixel(1, 4), 0u);
}

TEST(Copy, ClipsToBothSurfacesAndTheClip) {
  const Surface src = numbered(10, 10);
  Surface dst(8, 8);
  // Source block runs off the source's left edge and the destination's bottom; clip cuts column 7.
  EXPECT_TRUE(copy_surface_area(dst, 2, 4, 10, 10, src, -1, 0, {0, 0, 7, 8}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Destination column 2 maps to source column -1, so copying starts at 3, which takes source
      // column 0; hence x - 3 below.
      const bool copied = x >= 3 && x < 7 && y >= 4;
      EXPECT_EQ(dst.pixel(x, y), copied ? src.pixel(x - 3, y - 4) : 0u) << x << "," << y;
    }
}

TEST(Copy, OverlappingBlocksBehaveLikeMemmove) {
  // Each offset leaves source and target overlapping and inside the surface. The signs differ
  // because the copying order that is right for one direction overwrites unread source pixels in
  // the other.
  for (auto [dx, dy] : {std::pair{2, 1}, {-2, -1}, {3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1, -2}}) {
    Surface s = numbered(13, 9);
    const Surface before = numbered(13, 9);
    copy_surface_area(s, 4 + dx, 3 + dy, 5, 3, s, 4, 3, s.bounds());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(s.pixel(4 + dx + x, 3 + dy + y), before.pixel(4 + x, 3 + y)) << dx << "," << dy;
  }
}

TEST(Copy, ExtremeCoordinatesCopyNothing) {
  const Surface src = numbered(4, 4);
  // The source starts at INT_MAX - 1, so adding a width to it exceeds int. Copying nothing still
  // counts as success.
  for (auto [x, y, w, h] : {std::array{INT_MAX, 0, INT_MAX, 4}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, -5, 3},
                            {-2, -2, INT_MAX, INT_MAX}}) {
    Surface dst(4, 4);
    EXPECT_TRUE(copy_surface_area(dst, x, y, w, h, src, INT_MAX - 1, 0, dst.bounds()));
    for (int py = 0; py < 4; ++py)
      for (int px = 0; px < 4; ++px) ASSERT_EQ(dst.pixel(px, py), 0u);
  }
}

// The framework's copy through one clip rectangle (0, 0, 4, 4), which covers 5 x 5 pixels.
TEST(Copy, BitBltThroughContextClipAndOrigins) {
  Surface src = numbered(100, 100);
  Surface dst(100, 100);
  DrawContext d(&dst, 0, 0, {0, 0, 5, 5});
  DrawContext s(&src, 0, 0, src.bounds());
  EXPECT_TRUE(bit_blt(d, 0, 0, 100, 100, s, 0, 0));
  int copied = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) copied += dst.pixel(x, y) != 0;
  // Counting non-zero pixels works because numbered() never yields 0 here.
  EXPECT_EQ(copied, 25);
  EXPECT_EQ(dst.pixel(4, 4), src.pixel(4, 4));

  Surface shifted(10, 10);
  DrawContext o(&shifted, 2, 3, shifted.bounds());
  DrawContext so(&src, -1, 0, src.bounds());
  // Each side adds its own origin: the target starts at (0 + 2, 0 + 3), the source at (5 - 1, 5 +
  // 0).
  bit_blt(o, 0, 0, 2, 2, so, 5, 5);
  EXPECT_EQ(shifted.pixel(2, 3), src.pixel(4, 5));
  EXPECT_EQ(shifted.pixel(3, 4), src.pixel(5, 6));
}

TEST(Png, RoundTripsExactly) {
  Surface s(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) s.set_pixel(x, y, rgb(x * 37, y * 51, (x * y * 13) & 0xFF));
  const std::string path = std::string(LUMEQ_BINARY_DIR) + "/raster_png_roundtrip.png";
  ASSERT_TRUE(write_png(path, s));
  // Starts empty, so the size must come from the file.
  Surface back(0, 0);
  ASSERT_TRUE(read_png(path, &back));
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.pixel(x, y), s.pixel(x, y));
  std::remove(path.c_str());
}

TEST(Png, RefusesMissingAndMalformedFilesAndEmptySurfaces) {
  Surface out(2, 2);
  out.fill(9);
  EXPECT_FALSE(read_png(std::string(LUMEQ_BINARY_DIR) + "/no_such_file.png", &out));
  const std::string junk = std::string(LUMEQ_BINARY_DIR) + "/raster_junk.png";
  // The signature is valid but no chunk follows. The temporary stream closes at the end of this
  // statement, so the bytes are on disk before the read.
  std::ofstream(junk) << "\x89PNG\r\n\x1a\nnot really";
  EXPECT_FALSE(read_png(junk, &out));
  EXPECT_EQ(out.pixel(1, 1), 9u) << "a failed read leaves the target alone";
  std::remove(junk.c_str());
  EXPECT_FALSE(write_png(std::string(LUMEQ_BINARY_DIR) + "/raster_empty.png", Surface(0, 0)));
}

}  // namespace
