// Pixel rules of the primitives: coverage, pens versus fills, paths, pies and text anchoring.
#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/styles.h"
#include "graphics_fixture.h"
#include "platform/text/font.h"

namespace {

using platform::rgb;

// Draws shapes, paths and text in red on a 64 by 64 pixmap of paper colour and judges the result
// by its pixels. After a primitive has run, changed() reduces the picture to a bounding box and a
// count, and red() probes single points for inside or outside. The pixmap and the GC keep their
// state within a test, so a test that draws a second figure on the same pixmap first fills it with
// paper again.
constexpr ColorValue kPaper = rgb(10, 20, 30);
constexpr ColorValue kRed = rgb(255, 0, 0);

struct Box {
  // The start values lose to any real coordinate in the min and max of changed(), so the first
  // differing pixel sets all four edges.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; right < 0: nothing
  int count = 0;
};

class PrimitivesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it runs initGC(), which selects black and would undo the
    // red chosen below.
    GraphicsTest::SetUp();
    pixmap.surface()->fill(kPaper);
    set_color(5);  // red
  }
  // The bounding box and number of pixels that are no longer paper.
  Box changed() const {
    Box b;
    for (int y = 0; y < pixmap.height(); ++y) {
      for (int x = 0; x < pixmap.width(); ++x) {
        // Any colour other than paper counts, not just red, so stray background or blended pixels
        // show up in the box too.
        if (pixmap.surface()->pixel(x, y) == kPaper) continue;
        ++b.count;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }
  bool red(int x, int y) const { return pixmap.surface()->pixel(x, y) == kRed; }

  Pixmap pixmap{64, 64};
};

TEST_F(PrimitivesTest, FillRectangleCoversOneMoreColumnAndRow) {
  // Width and height 9 cover 0..9 both ways, so 10 * 10 = 100 pixels.
  fillRectangle(&pixmap, gc(), 0, 0, 9, 9);
  const Box b = changed();
  EXPECT_EQ(b.count, 100);
  EXPECT_EQ(b.right, 9);
  EXPECT_EQ(b.bottom, 9);
  EXPECT_TRUE(red(0, 0));
  EXPECT_TRUE(red(9, 9));
}

TEST_F(PrimitivesTest, DrawRectangleOutlinesTheSameBoxWithoutFilling) {
  drawRectangle(&pixmap, gc(), 2, 3, 5, 4);  // columns 2..7, rows 3..7
  const Box b = changed();
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.top, 3);
  EXPECT_EQ(b.right, 7);
  EXPECT_EQ(b.bottom, 7);
  // Two rows of 6 and two columns of 5 share four corners, which would otherwise be counted twice:
  // 18 pixels.
  EXPECT_EQ(b.count, 2 * 6 + 2 * 5 - 4);
  EXPECT_FALSE(red(4, 5));
}

TEST_F(PrimitivesTest, EllipsesFitTheirBox) {
  fillEllipse(&pixmap, gc(), 10, 12, 20, 10);  // columns 10..30, rows 12..22
  Box b = changed();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 12);
  EXPECT_EQ(b.right, 30);
  EXPECT_EQ(b.bottom, 22);
  EXPECT_TRUE(red(20, 17));

  pixmap.surface()->fill(kPaper);
  drawEllipse(&pixmap, gc(), 10, 12, 20, 10);
  b = changed();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.bottom, 22);
  EXPECT_FALSE(red(20, 17));  // outline only
}

TEST_F(PrimitivesTest, CirclesUseABoxTwoRadiiWide) {
  // Unlike the ellipse above, the circle gets no extra column or row: 20 - 5 = 15 up to 20 + 5 - 1
  // = 24.
  fillCircle(&pixmap, gc(), 20, 30, 5);  // columns 15..24, rows 25..34
  Box b = changed();
  EXPECT_EQ(b.left, 15);
  EXPECT_EQ(b.top, 25);
  EXPECT_EQ(b.right, 24);
  EXPECT_EQ(b.bottom, 34);

  pixmap.surface()->fill(kPaper);
  drawCircle(&pixmap, gc(), 20, 30, 5);
  b = changed();
  EXPECT_EQ(b.left, 15);
  EXPECT_EQ(b.right, 24);
  EXPECT_FALSE(red(20, 30));
}

// A wide pen must not change what a filled shape covers: fills draw no outline.
TEST_F(PrimitivesTest, FilledShapesIgnoreThePen) {
  const std::function<void()> shapes[] = {
      [&] { fillEllipse(&pixmap, gc(), 10, 10, 30, 20); },
      [&] { fillCircle(&pixmap, gc(), 30, 30, 12); },
      [&] { fillPie(&pixmap, gc(), 10, 10, 40, 40, 0, 90 * 64); },
  };
  for (const auto& draw : shapes) {
    pixmap.surface()->fill(kPaper);
    // The pen stays in the GC, so the thin one must be selected again after the previous shape's
    // wide pass.
    line_style(0);
    draw();
    const Box thin = changed();
    pixmap.surface()->fill(kPaper);
    line_style(6);
    draw();
    const Box wide = changed();
    EXPECT_EQ(wide.count, thin.count);
    EXPECT_EQ(wide.left, thin.left);
    EXPECT_EQ(wide.bottom, thin.bottom);
  }
}

TEST_F(PrimitivesTest, ADrawnLineOmitsItsLastPixel) {
  // From x = 3 to 13 this gives 10 pixels, 3..12; the end point itself stays paper.
  drawLine(&pixmap, gc(), 3, 5, 13, 5);
  const Box b = changed();
  EXPECT_EQ(b.left, 3);
  EXPECT_EQ(b.right, 12);
  EXPECT_EQ(b.count, 10);
}

TEST_F(PrimitivesTest, RelativePathsAddEachPointToTheLast) {
  // Only the first point is a position. The others are steps, giving (10, 10), (15, 10) and (15,
  // 15).
  const PixelPoint relative[] = {{10, 10}, {5, 0}, {0, 5}};
  EXPECT_EQ(drawLines(&pixmap, gc(), relative, 3, COORD_RELATIVE), 1);
  const Box b = changed();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.right, 15);
  // Whether the path's final pixel at (15, 15) is drawn is left open, so the column below is
  // checked only down to 14.
  EXPECT_LE(b.bottom, 15);
  for (int x = 10; x <= 14; ++x) EXPECT_TRUE(red(x, 10)) << x;
  for (int y = 11; y <= 14; ++y) EXPECT_TRUE(red(15, y)) << y;
  EXPECT_FALSE(red(12, 12));

  // The same figure in absolute points draws the same pixels.
  Pixmap absolute_pixmap(64, 64);
  absolute_pixmap.surface()->fill(kPaper);
  const PixelPoint absolute[] = {{10, 10}, {15, 10}, {15, 15}};
  drawLines(&absolute_pixmap, gc(), absolute, 3, COORD_ABSOLUTE);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      EXPECT_EQ(absolute_pixmap.surface()->pixel(x, y), pixmap.surface()->pixel(x, y)) << x << "," << y;
}

TEST_F(PrimitivesTest, PathsWithoutPointsDrawNothing) {
  const PixelPoint p[] = {{1, 1}};
  EXPECT_EQ(drawLines(&pixmap, gc(), p, 0, COORD_ABSOLUTE), 0);
  EXPECT_EQ(fillPolygon(&pixmap, gc(), p, 0, 0, COORD_ABSOLUTE), 0);
  // A null array is refused even with a positive count, with the same result of 0 as an empty
  // path.
  EXPECT_EQ(drawLines(&pixmap, gc(), nullptr, 3, COORD_ABSOLUTE), 0);
  EXPECT_EQ(changed().count, 0);
}

// The five points of a star wind twice around its centre: the winding rule fills it.
TEST_F(PrimitivesTest, PolygonsFillByTheWindingRule) {
  const PixelPoint star[] = {{32, 2}, {50, 60}, {2, 22}, {62, 22}, {14, 60}};
  EXPECT_EQ(fillPolygon(&pixmap, gc(), star, 5, 0, COORD_ABSOLUTE), 1);
  // The centre has winding number 2, so an even-odd fill would leave it as paper. The next point
  // lies in the top tip, which is wound once and is filled under either rule.
  EXPECT_TRUE(red(32, 34));
  EXPECT_TRUE(red(32, 10));
  EXPECT_FALSE(red(2, 60));
}

TEST_F(PrimitivesTest, AQuarterPieIsTheUpperRightQuarter) {
  // Angles are in 64ths of a degree, running counter-clockwise from three o'clock, so 0 and 90 *
  // 64 span the upper right quarter. The four probes lie 10 pixels from the centre on each axis,
  // one per quarter.
  fillPie(&pixmap, gc(), 10, 10, 40, 40, 0, 90 * 64);  // centre (30, 30)
  EXPECT_TRUE(red(40, 20));
  EXPECT_FALSE(red(20, 20));
  EXPECT_FALSE(red(20, 40));
  EXPECT_FALSE(red(40, 40));
  Box b = changed();
  // The limits leave a pixel or two of slack around the centre and the arc, so the test does not
  // depend on exact rounding there.
  EXPECT_GE(b.left, 29);
  EXPECT_LE(b.bottom, 31);
  EXPECT_GE(b.right, 48);
  EXPECT_LE(b.top, 12);

  pixmap.surface()->fill(kPaper);
  drawPie(&pixmap, gc(), 10, 10, 40, 40, 0, 90 * 64);
  b = changed();
  EXPECT_GE(b.left, 29);
  EXPECT_LE(b.bottom, 31);
  EXPECT_FALSE(red(40, 20));  // outline only
}

TEST_F(PrimitivesTest, TextSitsOnItsBottomLeftCornerOverWhatIsThere) {
  const int font = load_font("DejaVu Sans|14");
  set_font(font);
  int width = 0, height = 0, xo = 0, yo = 0;
  text_info(font, "Wm", &width, &height, &xo, &yo);
  platform::DrawContext* dc = pixmap.drawContext();
  // An alignment set beforehand lets the check at the end tell whether drawString puts back the
  // caller's value.
  dc->text_align = platform::TEXT_ALIGN_BASELINE;

  // The point (8, 40) is the cell's lower left corner with row 40 excluded, so the ink may use
  // rows 40 - height to 39 and columns from 8 to 8 + width - 1.
  drawString(&pixmap, gc(), 8, 40, "Wm", 2);
  const Box b = changed();
  ASSERT_GT(b.count, 0);
  EXPECT_GE(b.left, 8);
  EXPECT_LE(b.right, 8 + width - 1);
  EXPECT_GE(b.top, 40 - height);
  EXPECT_LE(b.bottom, 39);
  // The cell is not painted: some pixels inside it keep the paper colour.
  EXPECT_LT(b.count, width * height);
  // The cell's upper right corner lies above the low letter m, so an opaque text background would
  // show here.
  EXPECT_EQ(pixmap.surface()->pixel(8 + width - 1, 40 - height), kPaper);
  // The context's own alignment and mode come back.
  EXPECT_EQ(dc->text_align, platform::TEXT_ALIGN_BASELINE);
  EXPECT_EQ(dc->background_mode, platform::BackgroundMode::Opaque);
}

// Coordinates near int's ends draw what they would with unbounded arithmetic: only the corner
// of the outline whose far edges land on 0 reaches the pixmap; the rest lies far outside it.
TEST_F(PrimitivesTest, HugeCoordinatesDrawOnlyWhatReachesThePixmap) {
  // As relative points these add up to x = 4294967294, which does not fit in a 32-bit int.
  const PixelPoint far[] = {{2147483647, 0}, {2147483647, 2147483647}};
  // Wrapped sums could bring far shapes back into view: the first case's right edge, 2147483600 +
  // 2147483600, would become -96 in 32 bits.
  const struct Case {
    const char* what;
    std::function<void()> draw;
    int count;  // pixels drawn; the one expected is always at (0, 0)
  } cases[] = {
      {"fillRectangle", [this] { fillRectangle(&pixmap, gc(), 2147483600, 5, 2147483600, 10); }, 0},
      {"drawRectangle",
       [this] { drawRectangle(&pixmap, gc(), -2147483647, -2147483647, 2147483647, 2147483647); }, 1},
      {"fillCircle", [this] { fillCircle(&pixmap, gc(), 2147483647, -2147483647, 2147483647); }, 0},
      {"fillPie", [this] { fillPie(&pixmap, gc(), 0, 0, 2147483647, 2147483647, 0, 64 * 90); }, 0},
      {"drawLines", [this, &far] { drawLines(&pixmap, gc(), far, 2, COORD_RELATIVE); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pixmap.surface()->fill(kPaper);
    c.draw();
    const Box b = changed();
    EXPECT_EQ(b.count, c.count);
    if (c.count == 1) {
      EXPECT_EQ(b.left, 0);
      EXPECT_EQ(b.top, 0);
      EXPECT_EQ(pixmap.surface()->pixel(0, 0), kRed);
    }
  }
}

}  // namespace
