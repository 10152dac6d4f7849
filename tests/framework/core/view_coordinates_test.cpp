// World <-> pixel conversions (rounding, clamping, empty windows), the world window
// operations, and what a resize does to the world window in either coordinate mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/framework/core/view_test_support.h"

namespace {

// Conversions need only the mapping fields: these use unopened views given a drawing-area size.
TEST(ViewConversions, Table) {
  // The default world window here is the unit square, and world y grows upward while pixel rows
  // grow downward: y = 0.25 lies 0.75 of 300 rows from the top, at row 225.
  View view;
  view.pixelWidth = 400;
  view.pixelHeight = 300;
  EXPECT_EQ(view.ToPixelX(0.5), 200);
  EXPECT_EQ(view.ToPixelY(0.0), 300);
  EXPECT_EQ(view.ToPixelY(1.0), 0);
  EXPECT_EQ(view.ToPixelY(0.25), 225);
  EXPECT_DOUBLE_EQ(view.ToWorldY(300), 0.0);
  EXPECT_DOUBLE_EQ(view.ToWorldY(75), 0.75);
  EXPECT_DOUBLE_EQ(view.ToWorldX(100), 0.25);
  EXPECT_EQ(view.LengthToPixelsX(0.25), 100);
  EXPECT_EQ(view.LengthToPixelsY(0.5), 150);
  EXPECT_DOUBLE_EQ(view.PixelsToLengthX(40), 0.1);
  EXPECT_DOUBLE_EQ(view.PixelsToLengthY(150), 0.5);
  EXPECT_EQ(view.ToPixelX(-0.5), -200);  // left of the window: a negative column
}

// Both signs are needed: -0.375 gives -1.5 columns, which must become -2, while adding a half and
// taking the floor would give -1.
TEST(ViewConversions, HalvesRoundAwayFromZero) {
  View view;
  view.pixelWidth = 4;  // one column is 0.25 world units, so these land on exact halves
  view.pixelHeight = 4;
  struct Case {
    double x;
    int column;
  };
  for (Case c : {Case{0.125, 1}, Case{0.375, 2}, Case{-0.125, -1}, Case{-0.375, -2},
                 Case{0.1, 0}, Case{-0.1, 0}}) {
    EXPECT_EQ(view.ToPixelX(c.x), c.column) << c.x;
    EXPECT_EQ(view.LengthToPixelsX(c.x), c.column) << c.x;
  }
}

// NaN compares false with every bound, so a range check alone would not catch it; it must come out
// as 0. Infinities and huge values stop at the limit, keeping their sign.
TEST(ViewConversions, ValuesThatDoNotFitAPixelAreClamped) {
  View view;
  view.pixelWidth = 400;
  view.pixelHeight = 300;
  const double inf = std::numeric_limits<double>::infinity();
  const double limit = VIEW_PIXEL_LIMIT;
  EXPECT_EQ(view.ToPixelX(std::nan("")), 0);
  EXPECT_EQ(view.ToPixelX(inf), limit);
  EXPECT_EQ(view.ToPixelX(-inf), -limit);
  EXPECT_EQ(view.ToPixelX(1e300), limit);
  // The sign flips because a higher world y is a smaller row.
  EXPECT_EQ(view.ToPixelY(1e300), -limit);  // far above the window
  EXPECT_EQ(view.LengthToPixelsY(-1e300), -limit);
  EXPECT_EQ(view.LengthToPixelsX(std::nan("")), 0);
}

TEST(ViewConversions, AnEmptyWorldWindowOrDrawingAreaDoesNotDivideByZero) {
  View view;
  view.pixelWidth = 400;
  view.pixelHeight = 300;
  view.SetWorldWindow(0.5, 0.5, 0.5, 0.5);
  EXPECT_EQ(view.ToPixelX(0.7), 0);
  EXPECT_EQ(view.ToPixelY(0.7), 0);
  EXPECT_EQ(view.LengthToPixelsX(0.1), 0);
  // With zero width every column maps back to the window's left edge, 0.5.
  EXPECT_DOUBLE_EQ(view.ToWorldX(10), 0.5);
  EXPECT_TRUE(std::isfinite(view.slack));
  EXPECT_TRUE(std::isfinite(view.scaleX));

  View empty;  // no drawing area at all
  EXPECT_DOUBLE_EQ(empty.ToWorldX(10), 0.0);
  EXPECT_DOUBLE_EQ(empty.PixelsToLengthY(10), 0.0);
  empty.ComputeSlack();
  EXPECT_DOUBLE_EQ(empty.slack, 0.0);
}

// The shifts leave the window at -0.25 to 1.25 across and 0 to 1.5 up, yet scaleX and scaleY keep
// the values they had for the unit window.
TEST(ViewConversions, ShiftingACornerKeepsTheScale) {
  View view;
  view.pixelWidth = 400;
  view.pixelHeight = 300;
  view.SetWorldWindow(0, 0, 1, 1);
  view.ShiftUpperRight(0.25, 0.5);
  view.ShiftLowerLeft(-0.25, 0);
  EXPECT_DOUBLE_EQ(view.worldWidth, 1.5);
  EXPECT_DOUBLE_EQ(view.worldHeight, 1.5);
  EXPECT_DOUBLE_EQ(view.scaleX, 400);
  EXPECT_DOUBLE_EQ(view.scaleY, 300);
  // The slack is two pixels in world units, and it does follow the new width: 2 / 400 * 1.5 =
  // 0.0075.
  EXPECT_DOUBLE_EQ(view.slack, 2.0 / 400 * 1.5);
  // Conversion goes by the current width, not by scaleX: 0.75 / 1.5 * 400 = 200, where scaleX
  // would give 300.
  EXPECT_EQ(view.ToPixelX(0.5), 200);
}

using WorldWindowTest = ViewTest;

TEST_F(WorldWindowTest, SetWorldWindowRoundTripsAndRepaints) {
  // The box lies wholly outside the initial unit window and comes into sight only with the wider
  // one.
  Box* box = new Box(view.get(), -0.5, -0.5, 0.2, 0.2, 3);
  box->Originate(0);
  view->Animate(0, 1);
  const int draws = box->box()->draws;
  view->SetWorldWindow(-1, -1, 1, 1);
  double llx, lly, urx, ury;
  view->GetWorldWindow(&llx, &lly, &urx, &ury);
  EXPECT_EQ(llx, -1);
  EXPECT_EQ(lly, -1);
  EXPECT_EQ(urx, 1);
  EXPECT_EQ(ury, 1);
  EXPECT_EQ(view->ToPixelX(0), static_cast<int>(view->pixelWidth / 2.0 + 0.5));
  // No frame runs after SetWorldWindow, so the one extra draw comes from that call itself.
  EXPECT_EQ(box->box()->draws, draws + 1);
  EXPECT_EQ(ShownAt(view->ToPixelX(-0.4), view->ToPixelY(-0.4)), GetXColor(3));
}

TEST_F(WorldWindowTest, ResizeKeepsTheScaleOrTheWorldWindowByMode) {
  for (int mode : {COORDS_KEEP_SCALE, COORDS_FIXED}) {
    View other;
    other.Open("resize", mode, 400, 300);
    platform::headless::run_pending();
    platform::Window* top = other.window->window();
    const int width = other.pixelWidth;
    const platform::PixelRect client = platform::client_rect(top);
    const int border = client.width() - width;  // the drawing area's frame
    // Adding the border back makes the drawing area, not the client area, exactly twice as wide;
    // the height stays.
    platform::headless::resize(top, 2 * width + border, client.height());
    platform::headless::run_pending();
    EXPECT_EQ(other.pixelWidth, 2 * width);
    ASSERT_NE(other.GetPixmap(), nullptr);
    EXPECT_EQ(other.GetPixmap()->width(), 2 * width);  // re-prepared at the new size
    // Keeping the scale shows twice the world in twice the columns; a fixed window stretches the
    // same world over them.
    EXPECT_DOUBLE_EQ(other.worldWidth, mode == COORDS_KEEP_SCALE ? 2.0 : 1.0) << mode;
    // So the slack stays as it was when the scale is kept, and halves when the window is fixed.
    EXPECT_DOUBLE_EQ(other.slack, 2.0 / other.pixelWidth * other.worldWidth);
  }
}

}  // namespace
