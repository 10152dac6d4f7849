// Rectangle: the size warnings, GetValues with null out-parameters, the transitions, the pixel
// box of outline and fill, and a picture of the fill levels.
#include "framework/objects/rectangle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "framework/core/code_registries.h"
#include "framework/graphics/styles.h"
#include "framework/objects/circle.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/reference_image.h"

namespace {

// Builds Rectangles on the fixture's view, changes them through Trans and checks the stored sizes,
// the measured box and the pixels on the offscreen surface. Picture clears that surface before it
// draws, and Current reads what is there afterwards, so the order of those calls matters. impl_of
// casts without a check and therefore fits only a handle that still holds a Rectangle; the test
// that turns one into a Circle asks GetKind instead.
RectangleImpl* impl_of(Rectangle* r) { return static_cast<RectangleImpl*>(r->GetImpl()); }

class RectangleTest : public ObjectsTest {};

TEST_F(RectangleTest, NegativeSizesWarnOnStandardErrorAndBecomeZero) {
  const std::string xWarning = "Warning:  Rectangle with x_size less than 0.0\n";
  const std::string yWarning = "Warning:  Rectangle with y_size less than 0.0\n";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is treated like a negative size although NaN < 0 is false, so a plain less-than test in
  // the constructor would miss that row. With both sizes negative, the x warning comes first.
  struct {
    double w, h;
    std::string warnings;
    WorldBox box;
  } const cases[] = {
      {-0.5, 0.3, xWarning, {0.1, 0.2, 0.1, 0.5}},
      {0.2, -0.01, yWarning, {0.1, 0.2, 0.3, 0.2}},
      {-1, -1, xWarning + yWarning, {0.1, 0.2, 0.1, 0.2}},
      {nan, 0.3, xWarning, {0.1, 0.2, 0.1, 0.5}},
      {0.0, 0.0, "", {0.1, 0.2, 0.1, 0.2}},
  };
  for (const auto& c : cases) {
    // The capture encloses one constructor call, so each row is compared with its own warnings
    // alone.
    testing::internal::CaptureStderr();
    Rectangle* r = new Rectangle(view.get(), 1, 0.1, 0.2, c.w, c.h, "red", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.w << " x " << c.h;
    EXPECT_TRUE(BoxNear(impl_of(r), c.box, 1e-12)) << c.w << " x " << c.h;
  }
}

TEST_F(RectangleTest, GetValuesFillsOnlyTheOutParametersGiven) {
  Rectangle* r = new Rectangle(view.get(), 0, 0.1, 0.2, 0.04, 0.06, "#ff8000", 0.25);
  // -1 is a value this Rectangle does not hold, so a parameter left unwritten shows up.
  double w = -1, h = -1;
  r->GetValues(nullptr, nullptr, nullptr, nullptr, &w, &h, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(w, 0.04);
  EXPECT_DOUBLE_EQ(h, 0.06);

  View* v = nullptr;
  int visible = -1;
  double x = -1, y = -1, fill = -1;
  // The four extra characters are a guard: '#' at index 32 must survive the copy of a full name,
  // which takes 31 characters and the terminator at index 31.
  char name[32 + 4];
  std::memset(name, '#', sizeof name);
  r->GetValues(&v, &visible, &x, &y, nullptr, nullptr, name, &fill);
  EXPECT_EQ(v, view.get());
  EXPECT_EQ(visible, 0);
  EXPECT_DOUBLE_EQ(x, 0.1);
  EXPECT_DOUBLE_EQ(y, 0.2);
  EXPECT_STREQ(name, "#ff8000");
  EXPECT_DOUBLE_EQ(fill, 0.25);

  // A long name was cut to the field, so the caller's 32 characters always suffice.
  const std::string longName(50, 'z');
  Rectangle* cut = new Rectangle(view.get(), 1, 0, 0, 0.1, 0.1, longName.c_str(), 0);
  std::memset(name, '#', sizeof name);
  cut->GetValues(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::string(name), longName.substr(0, 31));
  EXPECT_EQ(name[32], '#');
}

TEST_F(RectangleTest, GetValuesOnAHandleThatIsNoLongerARectangleTouchesNothing) {
  Rectangle* r = new Rectangle(view.get(), 1, 0.1, 0.1, 0.2, 0.2, "red", 0);
  Circle* templ = new Circle(view.get(), 1, 0.5, 0.5, 0.1, "blue", 0);
  // Change only schedules the switch; Update(0) carries it out, and the same handle then has a
  // Circle behind it. GetValues must look at the kind before it reads any Rectangle field.
  r->Change(0, templ, 0);
  r->Update(0);
  ASSERT_EQ(r->GetKind(), KIND_CIRCLE);
  double w = -1, x = -1;
  r->GetValues(nullptr, nullptr, &x, nullptr, &w, nullptr, nullptr, nullptr);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(x, -1);

  Rectangle* gone = new Rectangle(view.get(), 1, 0.1, 0.1, 0.2, 0.2, "red", 0);
  gone->Delete(0);
  // After the deletion is carried out the handle has no implementation at all, so GetValues must
  // also cope with null before asking for a kind.
  gone->Update(0);
  ASSERT_EQ(gone->GetImpl(), nullptr);
  gone->GetValues(nullptr, nullptr, &x, nullptr, &w, nullptr, nullptr, nullptr);
  EXPECT_EQ(w, -1);
  delete gone;  // out of the view's lists once deleted, so no longer the view's to free
}

TEST_F(RectangleTest, TransitionsClampSizesAndFillAndKeepTheLowerLeftCorner) {
  Rectangle* r = new Rectangle(view.get(), 1, 0.3, 0.3, 0.04, 0.06, "red", 0.5);
  testing::internal::CaptureStderr();
  // The values are added to the sizes: 0.04 - 1 stops at 0, and 0.06 + 0.1 gives 0.16.
  impl_of(r)->Trans("RESIZE", -1, 0.1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no warning here
  EXPECT_EQ(impl_of(r)->xSize, 0.0);
  EXPECT_DOUBLE_EQ(impl_of(r)->ySize, 0.16);
  EXPECT_EQ(Located(r, PART_SW), Location(0.3, 0.3));

  // 0.5 + 0.7 stops at 1, and from there 1 - 2 stops at 0.
  impl_of(r)->Trans("FILL", 0.7, 0);
  EXPECT_EQ(impl_of(r)->fill, 1.0);
  impl_of(r)->Trans("FILL", -2, 0);
  EXPECT_EQ(impl_of(r)->fill, 0.0);
  impl_of(r)->Trans("COLOR", enter_color_code("yellow"), 0);
  EXPECT_EQ(impl_of(r)->color, 1);
  // No colour is registered under this code, so the result falls back to 7.
  impl_of(r)->Trans("COLOR", 0.4321, 0);
  EXPECT_EQ(impl_of(r)->color, 7);
}

TEST_F(RectangleTest, DrawnFromTheLowerLeftPixelUpwards) {
  // 0.2 x 0.1 at (0.1, 0.1): from pixel (50, 320), 100 wide and 40 high; the primitives
  // cover one column and one row more.
  struct {
    double fill;
    // The outline is two full rows of 101 pixels and two columns of 39, since the rows already
    // hold the corners: 280 in all. The full area is 101 * 41 = 4141, and the half fill may miss
    // half of that by 60, as the pattern need not split an odd area evenly.
    int minBlack, maxBlack;
  } const cases[] = {
      {0.0, 2 * 101 + 2 * 39, 2 * 101 + 2 * 39},  // the outline only
      {0.5, 101 * 41 / 2 - 60, 101 * 41 / 2 + 60},  // every other pixel
      {1.0, 101 * 41, 101 * 41},
  };
  for (const auto& [fill, minBlack, maxBlack] : cases) {
    Rectangle* r = new Rectangle(view.get(), 1, 0.1, 0.1, 0.2, 0.1, "black", fill);
    platform::PixelRect box = Painted(Picture({r}));
    EXPECT_EQ(box.left, 50) << fill;
    EXPECT_EQ(box.top, 320) << fill;
    // right and bottom are exclusive: the last painted column is 150 and the last row 360, which
    // is 400 - 0.1 * 400.
    EXPECT_EQ(box.right, 151) << fill;
    EXPECT_EQ(box.bottom, 361) << fill;
    EXPECT_GE(Count(Current(), kBlack), minBlack) << fill;
    EXPECT_LE(Count(Current(), kBlack), maxBlack) << fill;

    // Checked before the next Picture, whose clearing would hide anything Erase had left behind.
    r->GetImpl()->Erase();
    EXPECT_EQ(Count(Current(), kWhite), 500 * 400) << fill;
    impl_of(r)->visible = 0;
    EXPECT_EQ(Count(Picture({r}), kWhite), 500 * 400) << fill;
  }
  // The call answers the style in force before it, so a fill that kept its pattern selected would
  // show here.
  EXPECT_EQ(fill_style(FILL_STYLE_SOLID), FILL_STYLE_SOLID);  // given back after each fill
}

class RectanglePictureTest : public ObjectPictureTest {};

TEST_F(RectanglePictureTest, OutlineAndFillLevels) {
  // Fills 0 (outline), 0.025 (level 1), 0.2, 0.4 on top; 0.6, 0.8, 1 and a hexadecimal colour
  // below.
  const double fills[8] = {0.0, 0.025, 0.2, 0.4, 0.6, 0.8, 1.0, 0.5};
  view->clear();
  // i % 4 picks the column and i < 4 the upper row. Columns are 0.245 apart and 0.2 wide, which
  // leaves white between them; the last one ends at 0.965, inside the view.
  for (int i = 0; i < 8; ++i) {
    const char* color = i == 7 ? "#c02080" : "maroon";
    Rectangle* r = new Rectangle(view.get(), 1, 0.03 + (i % 4) * 0.245, i < 4 ? 0.55 : 0.08,
                                 0.2, 0.37, color, fills[i]);
    r->Draw();
  }
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/rectangle_fills.png"));
}

}  // namespace
