// Line: arrowhead wings, the width/style mapping, boxes with arrowheads, hit testing, the
// FILL/RESIZE/COLOR transitions and pictures of every line style and arrowhead.
#include "framework/objects/line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/code_registries.h"
#include "framework/graphics/styles.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/reference_image.h"

namespace {

LineImpl* impl_of(Line* line) { return static_cast<LineImpl*>(line->GetImpl()); }

struct WingCase {
  double a, b;
  double w[4];
};

TEST(ArrowWingsTest, StrokesPointBackAtTheFixedAnglesAndShortSegmentsShortenThem) {
  const WingCase cases[] = {
      {0.1, 0, {-0.023776, -0.007725, -0.023776, 0.007726}},
      // Shorter than a stroke: the strokes are as long as the segment.
      {0.01, 0, {-0.0095106, -0.0030902, -0.0095106, 0.0030902}},
      // The start head of a (0.1, 0) Line points away from the end.
      {-0.1, 0, {0.023776, 0.007725, 0.023776, -0.007726}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const WingCase& c : cases) {
    double w[4] = {9, 9, 9, 9};
    ArrowWings(c.a, c.b, w);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], c.w[i], 2e-6) << c.a << "," << c.b << " #" << i;
  }
  // The stroke length is 0.025 for long segments whatever their direction.
  double w[4];
  ArrowWings(0.3, -0.4, w);
  EXPECT_NEAR(std::hypot(w[0], w[1]), 0.025, 1e-12);
  EXPECT_NEAR(std::hypot(w[2], w[3]), 0.025, 1e-12);
}

TEST(LineStyleCodeTest, DecimalThresholdsWithStrictComparisons) {
  struct {
    double width, style;
    int code;
  } const cases[] = {
      {0.0, 1.0, 0},           {0.333333, 0.333333, 1},   {0.3333331, 0.3333329, 5},
      {0.666667, 0.666667, 3}, {0.6666671, 0.6666669, 7}, {1.0, 0.0, 8},
      {0.5, 0.5, 4},           {0.3333333, 1.0, 3},        {0.0, 0.3333333, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineStyleCode(c.width, c.style), c.code) << c.width << ", " << c.style;
  }
}

class LineTest : public ObjectsTest {};

TEST_F(LineTest, ConstructorStoresTheFieldsAndComputesTheWingsOfItsHeads) {
  Line* line = new Line(view.get(), 1, 0, 0, 0.1, 0, "red", 0.2, 0.9, 1);
  LineImpl* impl = impl_of(line);
  EXPECT_EQ(line->GetKind(), KIND_LINE);
  EXPECT_STREQ(impl->colorName, "red");
  EXPECT_EQ(impl->color, 5);
  EXPECT_NEAR(impl->endWings[0], -0.023776, 2e-6);
  EXPECT_EQ(impl->startWings[0], 0.0);  // no start head, no start wings
  EXPECT_TRUE(BoxNear(impl, {0, -0.007725, 0.1, 0.007726}, 2e-6));

  Line* both = new Line(view.get(), 1, 0.5, 0.5, 0.1, 0, "black", 0, 1, 3);
  EXPECT_TRUE(BoxNear(impl_of(both), {0.5, 0.492274, 0.6, 0.507726}, 2e-6));
  // A Line of length 0 with heads has wings of length 0: its box is its point.
  Line* dot = new Line(view.get(), 1, 0.3, 0.4, 0, 0, "black", 0, 1, 3);
  EXPECT_TRUE(BoxNear(impl_of(dot), {0.3, 0.4, 0.3, 0.4}));

  // A negative extent still gives an ordered box; the compass rule works on it.
  Line* back = new Line(view.get(), 1, 0.5, 0.5, -0.2, -0.1, "black", 0, 1, 0);
  EXPECT_TRUE(BoxNear(impl_of(back), {0.3, 0.4, 0.5, 0.5}));
  EXPECT_EQ(Located(back, PART_NE), Location(0.5, 0.5));
  EXPECT_EQ(Located(back, 9), Location(0, 0));

  AnimObjectImpl* clone = impl->Clone();
  EXPECT_EQ(std::memcmp(static_cast<LineImpl*>(clone)->endWings, impl->endWings,
                        sizeof impl->endWings),
            0);
  delete clone;
}

TEST_F(LineTest, ArrowValuesBeyondThreeComputeTheHeadsTheirBitsDraw) {
  // Drawing and measuring read the bits; the wings must be there for every bit they read.
  Line* line = new Line(view.get(), 1, 0, 0, 0.1, 0, "black", 0, 1, 5);
  EXPECT_NEAR(impl_of(line)->endWings[1], -0.007725, 2e-6);
  EXPECT_EQ(impl_of(line)->startWings[0], 0.0);
  EXPECT_TRUE(BoxNear(impl_of(line), {0, -0.007725, 0.1, 0.007726}, 2e-6));
  Line* all = new Line(view.get(), 1, 0, 0, 0.1, 0, "black", 0, 1, -1);
  EXPECT_NEAR(impl_of(all)->startWings[0], 0.023776, 2e-6);
}

TEST_F(LineTest, ContainsMeasuresTheDistanceToTheInfiniteLine) {
  Line* horizontal = new Line(view.get(), 1, 0.2, 0.5, 0.4, 0, "black", 0, 1, 0);
  Line* diagonal = new Line(view.get(), 1, 0.1, 0.1, 0.2, 0.2, "black", 0, 1, 0);
  Line* dot = new Line(view.get(), 1, 0.3, 0.3, 0, 0, "black", 0, 1, 0);
  struct {
    Line* line;
    double px, py;
    int want;
  } const cases[] = {
      {horizontal, 0.4, 0.509, 1},
      {horizontal, 0.4, 0.511, 0},
      {horizontal, 0.4, 0.491, 1},
      {horizontal, 5.0, 0.5, 1},  // on the extension, within the y span
      {horizontal, 0.7, 0.505, 0},  // beside the span in both x and y
      {diagonal, 0.2, 0.2, 1},
      {diagonal, 0.2, 0.21, 1},     // 0.00707 from the line
      {diagonal, 0.2, 0.215, 0},    // 0.0106 from the line
      // A Line of length 0 is hit like a point, within the same distance.
      {dot, 0.3, 0.3, 1},
      {dot, 0.3, 0.309, 1},
      {dot, 0.311, 0.3, 0},
      {dot, 0.305, 0.305, 0},  // outside its one-point span in both coordinates
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line->Contains(c.px, c.py), c.want) << c.px << ", " << c.py;
  }
}

TEST_F(LineTest, FillClampsWidthAndStyleAndDamagesOnce) {
  Line* line = new Line(view.get(), 1, 0.1, 0.1, 0.2, 0.1, "black", 0.8, 1.0, 0);
  LineImpl* impl = impl_of(line);
  ForgetDamage();
  impl->Trans("FILL", 0.5, -2);
  EXPECT_EQ(impl->width, 1.0);
  EXPECT_EQ(impl->style, 0.0);
  EXPECT_EQ(LineStyleCode(impl->width, impl->style), 8);
  EXPECT_DOUBLE_EQ(view->minX, 0.1);
  EXPECT_DOUBLE_EQ(view->maxY, 0.2);
  impl->Trans("FILL", -3, 0.4);
  EXPECT_EQ(impl->width, 0.0);
  EXPECT_DOUBLE_EQ(impl->style, 0.4);
}

TEST_F(LineTest, ResizeMovesTheEndPointAndRecomputesOnlyTheWingsInUse) {
  Line* plain = new Line(view.get(), 1, 0.1, 0.1, 0.1, 0, "black", 0, 1, 0);
  ForgetDamage();
  impl_of(plain)->Trans("RESIZE", 0.1, 0);
  EXPECT_DOUBLE_EQ(impl_of(plain)->dx, 0.2);
  EXPECT_EQ(impl_of(plain)->endWings[0], 0.0);
  // Damaged before and after: the old and the new box.
  EXPECT_DOUBLE_EQ(view->minX, 0.1);
  EXPECT_NEAR(view->maxX, 0.3, 1e-12);

  Line* arrow = new Line(view.get(), 1, 0, 0, 0.1, 0, "black", 0, 1, 3);
  impl_of(arrow)->Trans("RESIZE", -0.1, 0.1);  // now straight up
  double x = 0, y = 0;
  impl_of(arrow)->GetLocation(&x, &y);
  EXPECT_EQ(x, 0.0);  // the start point stays
  EXPECT_NEAR(impl_of(arrow)->endWings[0], 0.007725, 2e-6);
  EXPECT_NEAR(impl_of(arrow)->endWings[1], -0.023776, 2e-6);
  EXPECT_NEAR(impl_of(arrow)->startWings[1], 0.023776, 2e-6);
}

TEST_F(LineTest, ColorDecodesTheCodeAndAnUnknownCodeGivesBlack) {
  Line* line = new Line(view.get(), 1, 0.1, 0.1, 0.1, 0, "red", 0, 1, 0);
  impl_of(line)->Trans("COLOR", enter_color_code("blue"), 0);
  EXPECT_EQ(impl_of(line)->color, 3);
  impl_of(line)->Trans("COLOR", 0.7777, 0);
  EXPECT_EQ(impl_of(line)->color, 7);
  EXPECT_STREQ(impl_of(line)->colorName, "red");  // the name never changes
}

TEST_F(LineTest, DrawingKeepsTheLineStyleAndEraseUndoesIt) {
  Line* line = new Line(view.get(), 1, 0.1, 0.1, 0.6, 0.3, "red", 1.0, 0.0, 3);
  ASSERT_EQ(line_style(0), 0);
  platform::Surface drawn = Picture({line});
  EXPECT_EQ(line_style(0), 0);  // line style 8 was used and given back
  EXPECT_GT(Count(drawn, platform::rgb(255, 0, 0)), 100);
  line->GetImpl()->Erase();
  EXPECT_EQ(Count(Current(), kWhite), 500 * 400);

  // From pixel (50, 360) towards pixel (350, 240), the last pixel left out: the last one drawn
  // is (349, 240).
  Line* thin = new Line(view.get(), 1, 0.1, 0.1, 0.6, 0.3, "black", 0, 1, 0);
  platform::PixelRect box = Painted(Picture({thin}));
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.bottom, 361);
  EXPECT_EQ(box.right, 350);
  EXPECT_EQ(box.top, 240);

  impl_of(thin)->visible = 0;
  EXPECT_EQ(Count(Picture({thin}), kWhite), 500 * 400);
}

TEST_F(LineTest, LongColorNamesAreCutToTheField) {
  const std::string name(40, 'q');
  Line* line = new Line(view.get(), 1, 0, 0, 0.1, 0, name.c_str(), 0, 1, 0);
  EXPECT_EQ(std::string(impl_of(line)->colorName), name.substr(0, 31));
  EXPECT_EQ(impl_of(line)->color, 7);  // no such colour
}

class LinePictureTest : public ObjectPictureTest {};

TEST_F(LinePictureTest, EveryStyleCode) {
  // Rows from top to bottom: line style codes 0 to 8 (thin, medium, thick; solid, dashed,
  // dotted).
  const double widths[3] = {0.0, 0.5, 1.0};
  const double styles[3] = {1.0, 0.5, 0.0};
  view->clear();
  for (int code = 0; code < 9; ++code) {
    Line* line = new Line(view.get(), 1, 0.05, 0.93 - code * 0.105, 0.9, 0.03, "blue",
                          widths[code / 3], styles[code % 3], 0);
    ASSERT_EQ(LineStyleCode(impl_of(line)->width, impl_of(line)->style), code);
    line->Draw();
  }
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/line_styles.png"));
}

TEST_F(LinePictureTest, ArrowheadsAtTheEndTheStartAndBoth) {
  view->clear();
  const char* colors[4] = {"black", "red", "green", "blue"};
  for (int arrow = 0; arrow < 4; ++arrow) {
    Line* line = new Line(view.get(), 1, 0.1, 0.85 - arrow * 0.2, 0.5, 0.05, colors[arrow], 0,
                          1, arrow);
    line->Draw();
  }
  // Steep, medium-width and short heads on the right.
  (new Line(view.get(), 1, 0.75, 0.1, 0.1, 0.8, "maroon", 0.5, 1, 3))->Draw();
  (new Line(view.get(), 1, 0.9, 0.5, 0.01, 0, "black", 0, 1, 1))->Draw();
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/line_arrows.png"));
}

}  // namespace
