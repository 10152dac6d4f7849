// The implementation base: the shared transitions and their damage, the compass rule, the
// default hit test, and the decoders of colour codes, text codes and fill values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "framework/core/code_registries.h"
#include "framework/core/view.h"
#include "framework/objects/anim_object_impl.h"
#include "tests/framework/core/test_kind.h"

namespace {

// Drives a Box through the Trans call of its implementation and reads the outcome from the box's
// position, the view's damaged box and the view's drawing list. Originated puts a box into the
// drawing list first, because RAISE and LOWER do nothing for an object outside it. ForgetDamage
// then empties the damaged box, so that what the next transition damages is seen alone. The
// decoder tests at the end call static functions and need no view.
class ImplBaseTest : public ::testing::Test {
 protected:
  Box* Originated(double x, double y, double w = 0.2, double h = 0.1) {
    Box* box = new Box(&view, x, y, w, h);
    box->Originate(0);
    view.OriginateDue(0);
    return box;
  }
  // An inside-out box, with minimum above maximum, stands for no damage. The first damage replaces
  // all four bounds as long as its coordinates lie between -10 and 10.
  void ForgetDamage() {
    view.minX = view.minY = 10;
    view.maxX = view.maxY = -10;
  }
  bool NoDamage() const { return view.maxX < view.minX && view.maxY < view.minY; }

  View view;
};

TEST_F(ImplBaseTest, MoveDamagesTheOldAndTheNewBox) {
  Box* box = Originated(0.1, 0.1);
  ForgetDamage();
  // The old box (0.1, 0.1) - (0.3, 0.2) and the new box (0.4, 0.3) - (0.6, 0.4) join to (0.1, 0.1)
  // - (0.6, 0.4).
  box->GetImpl()->Trans("MOVE", 0.3, 0.2);
  EXPECT_DOUBLE_EQ(box->X(), 0.4);
  EXPECT_NEAR(box->Y(), 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(view.minX, 0.1);
  EXPECT_DOUBLE_EQ(view.minY, 0.1);
  EXPECT_NEAR(view.maxX, 0.6, 1e-12);
  EXPECT_NEAR(view.maxY, 0.4, 1e-12);

  ForgetDamage();
  box->GetImpl()->Trans("MOVE", 0, 0);  // still damages its box
  EXPECT_DOUBLE_EQ(view.minX, 0.4);
  EXPECT_FALSE(NoDamage());
}

TEST_F(ImplBaseTest, VisTogglesAndAHiddenObjectIsStillMeasuredAndHit) {
  Box* box = Originated(0.1, 0.1);
  AnimObjectImpl* impl = box->GetImpl();
  // The two values play no part: 5, 5 hides the box and 0, 0 shows it again.
  impl->Trans("VIS", 5, 5);
  EXPECT_EQ(impl->IsVisible(), 0);
  EXPECT_EQ(impl->Contains(0.2, 0.15), 1);
  ForgetDamage();
  impl->Trans("VIS", 0, 0);
  EXPECT_EQ(impl->IsVisible(), 1);
  EXPECT_FALSE(NoDamage());
}

TEST_F(ImplBaseTest, RaiseAndLowerReorderTheDrawingListOnlyWhenTheyMoveSomething) {
  Box* bottom = Originated(0, 0);
  Box* middle = Originated(0.3, 0);
  Box* top = Originated(0.6, 0);
  // The newest object goes to the front, so the list starts as top, middle, bottom.
  ASSERT_EQ(view.drawingFirst->object, top);

  ForgetDamage();
  top->GetImpl()->Trans("RAISE", 0, 0);
  bottom->GetImpl()->Trans("LOWER", 0, 0);
  EXPECT_TRUE(NoDamage());

  // RAISE gives bottom, top, middle; the LOWER of top then gives bottom, middle, top.
  bottom->GetImpl()->Trans("RAISE", 0, 0);
  EXPECT_EQ(view.drawingFirst->object, bottom);
  EXPECT_DOUBLE_EQ(view.minX, 0);
  top->GetImpl()->Trans("LOWER", 0, 0);
  EXPECT_EQ(view.drawingLast->object, top);
  EXPECT_EQ(view.drawingFirst->next->object, middle);

  // An object that is not drawn yet is not in the drawing list: nothing happens.
  Box pending(&view, 0, 0, 0.1, 0.1);
  // The reordering above left damage behind, which would make the NoDamage check fail.
  ForgetDamage();
  pending.GetImpl()->Trans("RAISE", 0, 0);
  EXPECT_TRUE(NoDamage());
  EXPECT_EQ(view.drawingFirst->object, bottom);
}

TEST_F(ImplBaseTest, AlterMovesAWorldCornerAndAsksForAFullRedraw) {
  Box* box = Originated(0.1, 0.1);
  ForgetDamage();
  // The values are added to the corner: the left edge goes from 0 to -0.1 while the right stays at
  // 1, so the width becomes 1.1. The damaged box stays empty because fullRedraw covers the whole
  // view.
  box->GetImpl()->Trans("ALTER_LL", -0.1, -0.1);
  EXPECT_DOUBLE_EQ(view.llX, -0.1);
  EXPECT_DOUBLE_EQ(view.worldWidth, 1.1);
  EXPECT_EQ(view.fullRedraw, 1);
  box->GetImpl()->Trans("ALTER_UR", 0.1, 0.2);
  EXPECT_DOUBLE_EQ(view.urY, 1.2);
  EXPECT_DOUBLE_EQ(box->X(), 0.1);
  EXPECT_TRUE(NoDamage());
}

TEST_F(ImplBaseTest, OtherTypesGoToTheKindOnlyAndAreCaseSensitive) {
  Box* box = Originated(0.1, 0.1);
  for (const char* type : {"COLOR", "move", "DELAY"}) box->GetImpl()->Trans(type, 1, 2);
  ASSERT_EQ(box->box()->kinds.size(), 3u);
  EXPECT_EQ(box->box()->kinds[1].type, "move");
  EXPECT_DOUBLE_EQ(box->X(), 0.1);
}

TEST_F(ImplBaseTest, CompassRuleOnTheBoundingBox) {
  Box box(&view, 0.2, 0.4, 0.2, 0.1);  // box (0.2, 0.4) - (0.4, 0.5)
  struct Case {
    int part;
    double x, y;
  };
  // The centre is the mean of the bounds, (0.2 + 0.4) / 2 = 0.3 across. A part outside the compass
  // still gets a Location, at (0, 0), not a null pointer.
  const Case cases[] = {{PART_CENTER, 0.3, 0.45}, {PART_NW, 0.2, 0.5}, {PART_N, 0.3, 0.5},
                        {PART_NE, 0.4, 0.5},      {PART_E, 0.4, 0.45}, {PART_SE, 0.4, 0.4},
                        {PART_S, 0.3, 0.4},       {PART_SW, 0.2, 0.4}, {PART_W, 0.2, 0.45},
                        {9, 0, 0},                {-1, 0, 0}};
  for (const Case& c : cases) {
    std::unique_ptr<Location> at(box.Locate(c.part));
    EXPECT_NEAR(at->x(), c.x, 1e-12) << "part " << c.part;
    EXPECT_NEAR(at->y(), c.y, 1e-12) << "part " << c.part;
  }
}

TEST_F(ImplBaseTest, DefaultContainsIncludesTheEdges) {
  Box box(&view, 0.25, 0.5, 0.25, 0.25);  // exactly representable bounds
  AnimObjectImpl* impl = box.GetImpl();
  EXPECT_EQ(impl->Contains(0.25, 0.5), 1);
  EXPECT_EQ(impl->Contains(0.5, 0.75), 1);
  EXPECT_EQ(impl->Contains(0.5000001, 0.6), 0);
  EXPECT_EQ(impl->Contains(0.3, 0.4999999), 0);
  // Comparisons with NaN are false, so a NaN coordinate must count as outside.
  EXPECT_EQ(impl->Contains(std::nan(""), 0.6), 0);
}

TEST(ImplDecoders, DecodeColorFindsTheCodeWithinTolerance) {
  seed_color_code_registry();
  // 7 is also the answer for a code that matches nothing, such as 0.5 or NaN, so only the 0.00104
  // case proves that a near match is found.
  EXPECT_EQ(AnimObjectImpl::DecodeColor(0.0), 7);
  EXPECT_EQ(AnimObjectImpl::DecodeColor(0.00104), 0);
  EXPECT_EQ(AnimObjectImpl::DecodeColor(0.5), 7);
  EXPECT_EQ(AnimObjectImpl::DecodeColor(std::nan("")), 7);
}

TEST(ImplDecoders, DecodeTextFindsRegisteredTextsOrSaysUnknown) {
  double code = enter_text_code("impl base test text");
  EXPECT_STREQ(AnimObjectImpl::DecodeText(code), "impl base test text");
  EXPECT_STREQ(AnimObjectImpl::DecodeText(code + 0.00005), "impl base test text");
  EXPECT_STREQ(AnimObjectImpl::DecodeText(-7.5), "UNKNOWN");
}

TEST(ImplDecoders, FillLevelTable) {
  struct Case {
    double fill;
    int level;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The levels fit fill * 40 rounded to the nearest: 0.0124 gives 0.496 and level 0, 0.0125 gives
  // 0.5 and level 1. The range check has to come before the rounding, since -0.01 would otherwise
  // round to 0 instead of giving 40.
  const Case cases[] = {{-0.01, 40}, {1.01, 40}, {0.0, 0},   {0.0124, 0},        {0.0125, 1},
                        {0.5, 20},   {1.0, 40},  {inf, 40},  {std::nan(""), 40}, {-inf, 40}};
  for (const Case& c : cases) EXPECT_EQ(AnimObjectImpl::FillLevel(c.fill), c.level) << c.fill;
}

}  // namespace
