// Line styles and fill styles: the selectors, the GC settings they make, and the stipples' pixels.
#include <gtest/gtest.h>

#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/styles.h"
#include "graphics_fixture.h"

namespace {

using platform::rgb;

// Selects line and fill styles by index, then checks the value returned, the pen and brush
// settings left in the GC, and the pixels that the fills produce. Both selectors return the style
// that was active before, and a refused index leaves that style in force, so the tests also use
// the return value to read the current state. Later tests compare painted pixels with
// stipple_rows(), whose own bit counts are checked against a fixed table.
class StylesTest : public GraphicsTest {};

TEST_F(StylesTest, LineStyleSetsWidthAndDash) {
  EXPECT_EQ(gc()->penWidth, 0);
  EXPECT_EQ(gc()->penStyle, PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER);

  EXPECT_EQ(line_style(4), 0);
  EXPECT_EQ(gc()->penWidth, 2);
  EXPECT_EQ(gc()->penStyle, PS_DASH | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER);

  gc()->penWidth = 99;  // a repeated request must not touch the GC
  EXPECT_EQ(line_style(4), 4);
  EXPECT_EQ(gc()->penWidth, 99);

  EXPECT_EQ(line_style(8), 4);
  EXPECT_EQ(gc()->penWidth, 4);
  EXPECT_EQ(gc()->penStyle & PS_STYLE_MASK, PS_DOT);
  // The inner call returns 8 and the outer one selects it again, so the dotted pen is back at the
  // end.
  EXPECT_EQ(line_style(line_style(0)), 0);
  EXPECT_EQ(take_messages(), "");
}

TEST_F(StylesTest, LineStyleOutsideTheTableChangesNothing) {
  line_style(3);
  for (int index : {10, -1}) {
    EXPECT_EQ(line_style(index), 3);
    EXPECT_EQ(take_messages(), "Error: line_style: undefined line style.\n");
    EXPECT_EQ(gc()->penWidth, 2);
  }
}

TEST_F(StylesTest, FillStyleSelectsItsStipple) {
  EXPECT_EQ(gc()->fillBrush.style, BS_PATTERN8X8);  // set-up selects style 40
  EXPECT_EQ(fill_style(20), 40);
  EXPECT_EQ(gc()->fillBrush.style, BS_PATTERN8X8);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(gc()->fillBrush.pattern[row], stipple_rows(20)[row]);
  EXPECT_EQ(fill_style(20), 20);
  // Style 20 is active, so the inner call returns 20 and the outer one restores it while returning
  // 3.
  EXPECT_EQ(fill_style(fill_style(3)), 3);
  EXPECT_EQ(take_messages(), "");
}

TEST_F(StylesTest, FillStyleOutsideTheTablePrintsItsLineBreaks) {
  fill_style(7);
  for (int index : {41, -1}) {
    EXPECT_EQ(fill_style(index), 7);
    EXPECT_EQ(take_messages(), "Error: fill_style: undefined fill style\n\n.\n");
  }
  for (int row = 0; row < 8; ++row) EXPECT_EQ(gc()->fillBrush.pattern[row], stipple_rows(7)[row]);
}

TEST(StippleTable, ZeroBitCountsFollowTheFillFraction) {
  // The counts lie close to k * 64 / 40, for example 32 for style 20, but rounding does not
  // reproduce them all: style 26 has 41 where 41.6 would round to 42. Keep the list rather than a
  // formula.
  const int zero_bits[FILL_STYLE_COUNT] = {0,  2,  3,  5,  6,  8,  10, 11, 13, 14, 16, 18, 19, 21,
                                           22, 24, 26, 27, 29, 30, 32, 34, 35, 37, 38, 40, 41, 43,
                                           45, 46, 48, 50, 51, 53, 54, 56, 58, 59, 61, 62, 64};
  for (int k = 0; k < FILL_STYLE_COUNT; ++k) {
    int zeros = 0;
    for (int row = 0; row < 8; ++row)
      for (int bit = 0; bit < 8; ++bit) zeros += ((stipple_rows(k)[row] >> bit) & 1) == 0;
    EXPECT_EQ(zeros, zero_bits[k]) << "fill style " << k;
  }
  EXPECT_EQ(stipple_rows(41), nullptr);
}

// Fill style k paints exactly the 0 bits of its rows in the foreground, the rest in the
// background, tiled from the surface origin.
TEST_F(StylesTest, EveryFillStylePaintsItsZeroBits) {
  Pixmap pixmap(20, 20);
  const ColorValue fg = rgb(255, 0, 0);
  const ColorValue bg = rgb(0, 0, 255);
  set_color(5);
  gcSetBackground(gc(), bg);
  for (int k = 0; k < FILL_STYLE_COUNT; ++k) {
    // This colour is neither foreground nor background, so pixels missed inside the rectangle or
    // painted outside it both count as wrong.
    pixmap.surface()->fill(rgb(1, 2, 3));
    fill_style(k);
    // The corner (1, 2) is off the 8-pixel grid, so a pattern tiled from the rectangle's corner
    // instead of the surface origin would be noticed.
    fillRectangle(&pixmap, gc(), 1, 2, 17, 16);  // columns 1..18, rows 2..18
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        ColorValue want = rgb(1, 2, 3);
        if (x >= 1 && x <= 18 && y >= 2 && y <= 18) {
          // Bit 7 is the leftmost pixel of a row: x = 1 reads bit 6, and x = 8 starts again at bit
          // 7.
          const bool one = (stipple_rows(k)[y % 8] >> (7 - x % 8)) & 1;
          want = one ? bg : fg;
        }
        wrong += pixmap.surface()->pixel(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "fill style " << k;
  }
}

// Under fill style 0 a filled shape covers the same pixels as under 40, all in the background.
TEST_F(StylesTest, FillStyleZeroPaintsOnlyTheBackground) {
  Pixmap solid(40, 40);
  Pixmap empty(40, 40);
  solid.surface()->fill(rgb(9, 9, 9));
  empty.surface()->fill(rgb(9, 9, 9));
  gcSetBackground(gc(), rgb(0, 255, 0));
  set_color(5);
  fill_style(40);
  fillCircle(&solid, gc(), 20, 20, 15);
  fill_style(0);
  fillCircle(&empty, gc(), 20, 20, 15);
  int covered = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The solid disc serves as the mask for what the other one must cover.
      const bool in = solid.surface()->pixel(x, y) == rgb(255, 0, 0);
      covered += in;
      EXPECT_EQ(empty.surface()->pixel(x, y), in ? rgb(0, 255, 0) : rgb(9, 9, 9)) << x << "," << y;
    }
  }
  // Without this check, two circles that drew nothing at all would pass the loop.
  EXPECT_GT(covered, 600);  // a disc of radius 15 is about 700 pixels
}

}  // namespace
