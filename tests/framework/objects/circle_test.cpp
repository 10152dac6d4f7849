// Circle: compass points on the rim, hit testing with the rim included, the transitions, the
// drawing box per axis, fill levels and a picture of the fills.
#include "framework/objects/circle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/code_registries.h"
#include "framework/graphics/styles.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/reference_image.h"

namespace {

CircleImpl* impl_of(Circle* c) { return static_cast<CircleImpl*>(c->GetImpl()); }

class CircleTest : public ObjectsTest {};

TEST_F(CircleTest, CompassPointsLieOnTheRim) {
  Circle* c = new Circle(view.get(), 1, 0.5, 0.5, 0.015, "black", 0.0);
  const double l = 0.0106066017;
  struct {
    int part;
    double x, y;
  } const cases[] = {
      {PART_CENTER, 0.5, 0.5}, {PART_NW, 0.5 - l, 0.5 + l}, {PART_N, 0.5, 0.515},
      {PART_NE, 0.5 + l, 0.5 + l}, {PART_E, 0.515, 0.5}, {PART_SE, 0.5 + l, 0.5 - l},
      {PART_S, 0.5, 0.485}, {PART_SW, 0.5 - l, 0.5 - l}, {PART_W, 0.485, 0.5},
      {9, 0, 0}, {-1, 0, 0},
  };
  for (const auto& k : cases) {
    Location at = Located(c, k.part);
    EXPECT_NEAR(at.x(), k.x, 1e-9) << "part " << k.part;
    EXPECT_NEAR(at.y(), k.y, 1e-9) << "part " << k.part;
  }
  EXPECT_NEAR(Located(c, PART_NE).x(), 0.510607, 1e-6);
}

TEST_F(CircleTest, ContainsIncludesTheRim) {
  Circle* c = new Circle(view.get(), 1, 0.25, 0.25, 0.25, "black", 0.0);
  EXPECT_EQ(c->Contains(0.5, 0.25), 1);
  EXPECT_EQ(c->Contains(0.25, 0.0), 1);
  EXPECT_EQ(c->Contains(0.3, 0.3), 1);
  EXPECT_EQ(c->Contains(0.50001, 0.25), 0);
  EXPECT_EQ(c->Contains(0.45, 0.45), 0);  // inside the box, outside the circle
}

TEST_F(CircleTest, ResizeStopsAtZeroAndLeavesAPoint) {
  Circle* c = new Circle(view.get(), 1, 0.4, 0.6, 0.015, "black", 0.0);
  ForgetDamage();
  impl_of(c)->Trans("RESIZE", -1, 7);
  EXPECT_EQ(impl_of(c)->radius, 0.0);
  EXPECT_TRUE(BoxNear(impl_of(c), {0.4, 0.6, 0.4, 0.6}));
  EXPECT_EQ(c->Contains(0.4, 0.6), 1);
  EXPECT_EQ(c->Contains(0.4, 0.6001), 0);
  // The old box was damaged before the radius shrank.
  EXPECT_NEAR(view->minX, 0.385, 1e-12);
  impl_of(c)->Trans("RESIZE", 0.1, 0);
  EXPECT_DOUBLE_EQ(impl_of(c)->radius, 0.1);
}

TEST_F(CircleTest, FillClampsAndColorDecodes) {
  Circle* c = new Circle(view.get(), 1, 0.5, 0.5, 0.1, "black", 0.5);
  for (int i = 0; i < 3; ++i) impl_of(c)->Trans("FILL", 0.3, 0);
  EXPECT_EQ(impl_of(c)->fill, 1.0);
  impl_of(c)->Trans("FILL", -1.7, 0);
  EXPECT_EQ(impl_of(c)->fill, 0.0);
  impl_of(c)->Trans("COLOR", enter_color_code("green"), 0);
  EXPECT_EQ(impl_of(c)->color, 2);
  impl_of(c)->Trans("COLOR", 0.98765, 0);
  EXPECT_EQ(impl_of(c)->color, 7);
  // The constructor keeps any fill and radius it is given.
  Circle* wild = new Circle(view.get(), 1, 0, 0, -0.2, "black", 1.5);
  EXPECT_EQ(impl_of(wild)->fill, 1.5);
  EXPECT_EQ(impl_of(wild)->radius, -0.2);
}

TEST_F(CircleTest, TheDrawingBoxComesFromTheRadiusInPixelsPerAxis) {
  // 0.1 world units are 50 pixels across and 40 down: an ellipse over columns 200 .. 300 and
  // rows 160 .. 240, for the outline and the disc alike.
  Circle* outline = new Circle(view.get(), 1, 0.5, 0.5, 0.1, "black", 0.0);
  Circle* disc = new Circle(view.get(), 1, 0.5, 0.5, 0.1, "black", 1.0);
  for (Circle* c : {outline, disc}) {
    platform::PixelRect box = Painted(Picture({c}));
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.top, 160);
    EXPECT_EQ(box.right, 301);
    EXPECT_EQ(box.bottom, 241);
  }
  EXPECT_EQ(Current().pixel(250, 200), kBlack);
  EXPECT_EQ(Picture({outline}).pixel(250, 200), kWhite);
}

TEST_F(CircleTest, FillLevelsPickOutlineOrPattern) {
  auto drawn = [&](double fill) {
    Circle* c = new Circle(view.get(), 1, 0.5, 0.5, 0.1, "black", fill);
    return Picture({c});
  };
  const platform::Surface outline = drawn(0.0);
  const platform::Surface solid = drawn(1.0);
  EXPECT_TRUE(Same(drawn(0.0124), outline));
  const platform::Surface sparse = drawn(0.0125);
  EXPECT_FALSE(Same(sparse, outline));
  // Fill style 1 paints 2 pixels in 64 in the colour; the rest of the disc shows white.
  EXPECT_GT(Count(sparse, kBlack), Count(solid, kBlack) / 40);
  EXPECT_LT(Count(sparse, kBlack), Count(solid, kBlack) / 16);
  // Out-of-range fills draw the solid disc.
  EXPECT_TRUE(Same(drawn(1.5), solid));
  EXPECT_TRUE(Same(drawn(-0.5), solid));
  EXPECT_EQ(fill_style(FILL_STYLE_SOLID), FILL_STYLE_SOLID);  // given back after each disc
}

TEST_F(CircleTest, EraseWipesWhatDrawPaintedAndHiddenCirclesDrawNothing) {
  for (double fill : {0.0, 0.3, 1.0}) {
    Circle* c = new Circle(view.get(), 1, 0.3, 0.6, 0.12, "red", fill);
    Picture({c});
    ASSERT_LT(Count(Current(), kWhite), 500 * 400);
    c->GetImpl()->Erase();
    EXPECT_EQ(Count(Current(), kWhite), 500 * 400) << "fill " << fill;
    impl_of(c)->visible = 0;
    EXPECT_EQ(Count(Picture({c}), kWhite), 500 * 400) << "fill " << fill;
  }
}

class CirclePictureTest : public ObjectPictureTest {};

TEST_F(CirclePictureTest, OutlineAndFillLevels) {
  // Top row: fill 0 (outline), 0.0125 (level 1), 0.1, 0.25; bottom row: 0.5, 0.75, 1, and an
  // outline in red. The view is wider than high, so each circle is an ellipse in pixels.
  const double fills[8] = {0.0, 0.0125, 0.1, 0.25, 0.5, 0.75, 1.0, 0.0};
  view->clear();
  for (int i = 0; i < 8; ++i) {
    const char* color = i == 7 ? "red" : "blue";
    Circle* c = new Circle(view.get(), 1, 0.125 + (i % 4) * 0.25, i < 4 ? 0.75 : 0.25, 0.11,
                           color, fills[i]);
    c->Draw();
  }
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/circle_fills.png"));
}

}  // namespace
