// The view window: its layout in character units, the nine buttons and what they do to the
// view, closing by button and by the close box, and the window's size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/shell/layout_units.h"
#include "tests/framework/core/view_test_support.h"

namespace {

// Sets the layout units for one test and puts the measured ones back afterwards.
class ScopedUnits {
 public:
  // The members copy the current units before the constructor's body replaces them.
  ScopedUnits(int width, int height) : width_(char_width), height_(char_height) {
    set_layout_units(width, height);
  }
  // Runs even when a failed ASSERT leaves the test early, so changed units do not leak into later
  // tests.
  ~ScopedUnits() { set_layout_units(width_, height_); }

 private:
  int width_, height_;
};

// With units of 8 by 16, navigation button i starts at 1 + 4.5 * i characters and is 4 wide:
// button 1 is at 5.5 * 8 = 44. The buttons' top lies 38 pixels above the bottom edge, 400 - 38 =
// 362.
TEST(ViewWindowLayout, ButtonsAndDrawingAreaInCharacterUnits) {
  ScopedUnits units(8, 16);
  const int navX[] = {8, 44, 80, 116, 152, 188};
  for (int i = 0; i < 6; ++i) {
    LayoutRect box = view_window_layout(i, 600, 400);
    EXPECT_EQ(box.x, navX[i]) << i;
    EXPECT_EQ(box.y, 362);
    EXPECT_EQ(box.width, 32);
    EXPECT_EQ(box.height, 28);
  }
  // The command buttons are measured from the right edge, 26, 17.5 and 9 characters in: 600 - 208
  // = 392, 600 - 140 = 460 and 600 - 72 = 528.
  const int commandX[] = {392, 460, 528};
  for (int j = 0; j < 3; ++j) {
    LayoutRect box = view_window_layout(6 + j, 600, 400);
    EXPECT_EQ(box.x, commandX[j]) << j;
    EXPECT_EQ(box.y, 362);
    EXPECT_EQ(box.width, 64);
    EXPECT_EQ(box.height, 28);
  }
  LayoutRect area = view_window_layout(VIEW_DRAWING_AREA, 600, 400);
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 600);
  // The strip below the drawing area takes three character heights, 400 - 3 * 16 = 352.
  EXPECT_EQ(area.height, 352);
  // Shorter than the button strip: an empty drawing area rather than a negative one.
  EXPECT_EQ(view_window_layout(VIEW_DRAWING_AREA, 600, 20).height, 0);
}

// A width of 7 makes the half-character positions fall between pixels: 5.5 * 7 = 38.5 becomes 38,
// and 600 - 17.5 * 7 = 477.5 becomes 477. Rounding to the nearest would give 39 and 478.
TEST(ViewWindowLayout, FractionalPositionsTruncate) {
  ScopedUnits units(7, 16);
  EXPECT_EQ(view_window_layout(1, 600, 400).x, 38);  // 38.5
  EXPECT_EQ(view_window_layout(7, 600, 400).x, 477);  // 600 - 122.5
  EXPECT_EQ(view_window_layout(6, 600, 400).x, 600 - 182);
  EXPECT_EQ(view_window_layout(8, 600, 400).width, 56);
}

using ViewWindowTest = ViewTest;

TEST_F(ViewWindowTest, ChildrenAreLaidOutAndLabelledAndFollowAResize) {
  ScopedUnits units(8, 16);
  // A second view is opened because the fixture's own was laid out before the units were set.
  View other;
  other.Open("layout", COORDS_FIXED, 400, 300);
  platform::headless::resize(other.window->window(), 600, 400);
  platform::headless::run_pending();
  const char* labels[] = {"L", "R", "D", "U", "In", "Out", "Debug", "Refresh", "Close"};
  for (int id = 0; id < 9; ++id) {
    // Ids 0 to 5 index the navigation buttons, and 6 to 8 index the command buttons after
    // subtracting 6.
    platform::Window* button =
        id < 6 ? other.window->navigationButtons[id] : other.window->commandButtons[id - 6];
    EXPECT_EQ(platform::window_text(button), labels[id]);
    EXPECT_EQ(platform::control_id(button), id);
    platform::PixelRect r = platform::window_rect(button);
    LayoutRect box = view_window_layout(id, 600, 400);
    EXPECT_EQ(r.left, box.x) << labels[id];
    EXPECT_EQ(r.top, 362) << labels[id];
    EXPECT_EQ(r.width(), box.width) << labels[id];
  }
  platform::PixelRect area = platform::window_rect(other.window->drawingArea.window());
  EXPECT_EQ(area.width(), 600);
  EXPECT_EQ(area.height(), 352);
  // The view's width is that of the client area inside the border, whereas the 600 above is the
  // window with its border.
  EXPECT_EQ(other.pixelWidth, platform::client_rect(other.window->drawingArea.window()).width());
  // Frames reach the window only through the drawing area's context.
  EXPECT_NE(other.window->drawingArea.drawContext(), nullptr);
  EXPECT_EQ(other.window->drawContext(), nullptr);
}

// The requested 400 by 300 includes the window's frame, so the client area is smaller, and the
// drawing area is smaller again by the button strip.
TEST_F(ViewWindowTest, RequestedSizeIsTheOuterSizeAndNoSizeTakesTheDefault) {
  platform::PixelRect outer = platform::window_rect(view->window->window());
  EXPECT_EQ(outer.width(), 400);
  EXPECT_EQ(outer.height(), 300);
  platform::PixelRect client = platform::client_rect(view->window->window());
  platform::PixelRect area = platform::client_rect(Area());
  EXPECT_LT(client.width(), 400);
  EXPECT_EQ(area.width(), view->pixelWidth);
  EXPECT_EQ(area.height(), view->pixelHeight);
  EXPECT_LE(view->pixelHeight, client.height() - 3 * char_height);

  // A size of 0 by 0 gives a new view the default place, (5, 110), and 66 by 40 characters.
  View plain;
  plain.Open("default", COORDS_FIXED, 0, 0);
  platform::PixelRect placed = platform::window_rect(plain.window->window());
  EXPECT_EQ(placed.left, 5);
  EXPECT_EQ(placed.top, 110);
  EXPECT_EQ(placed.width(), 66 * char_width);
  EXPECT_EQ(placed.height(), 40 * char_height);
}

// Clicks the middle of the button in the button's own coordinates, then lets the host deliver the
// click, so its effect is complete on return.
void Press(View* view, int id) {
  platform::Window* button =
      id < 6 ? view->window->navigationButtons[id] : view->window->commandButtons[id - 6];
  platform::PixelRect r = platform::client_rect(button);
  platform::headless::click(button, r.width() / 2, r.height() / 2);
  platform::headless::run_pending();
}

// In cuts a tenth off each side, leaving 0.8 of the width. Out multiplies the width by 1.25,
// adding 0.125 on each side of a unit window, and so undoes In. The four pan buttons shift the
// window by a fifth of its size.
TEST_F(ViewWindowTest, NavigationButtonsPanAndZoomTheWorldWindow) {
  struct Case {
    int id;
    double llx, lly, urx, ury;
  };
  const Case cases[] = {
      {VIEW_BUTTON_IN, 0.1, 0.1, 0.9, 0.9},   {VIEW_BUTTON_OUT, -0.125, -0.125, 1.125, 1.125},
      {VIEW_BUTTON_LEFT, -0.2, 0, 0.8, 1},    {VIEW_BUTTON_RIGHT, 0.2, 0, 1.2, 1},
      {VIEW_BUTTON_DOWN, 0, -0.2, 1, 0.8},    {VIEW_BUTTON_UP, 0, 0.2, 1, 1.2},
  };
  // Wide enough that the command buttons, anchored at the right, leave "Out" uncovered.
  platform::headless::resize(view->window->window(), 600, 400);
  platform::headless::run_pending();
  for (const Case& c : cases) {
    // Starts each case from the unit window; otherwise the pans and zooms would add up.
    view->SetWorldWindow(0, 0, 1, 1);
    Press(view.get(), c.id);
    double llx, lly, urx, ury;
    view->GetWorldWindow(&llx, &lly, &urx, &ury);
    EXPECT_NEAR(llx, c.llx, 1e-12) << c.id;
    EXPECT_NEAR(lly, c.lly, 1e-12) << c.id;
    EXPECT_NEAR(urx, c.urx, 1e-12) << c.id;
    EXPECT_NEAR(ury, c.ury, 1e-12) << c.id;
    // The scale follows the new window: after In it is the pixel width divided by 0.8.
    EXPECT_NEAR(view->scaleX, view->pixelWidth / (c.urx - c.llx), 1e-9) << c.id;
  }

  view->SetWorldWindow(0, 0, 1, 1);
  Press(view.get(), VIEW_BUTTON_LEFT);
  Press(view.get(), VIEW_BUTTON_RIGHT);
  double llx, lly, urx, ury;
  view->GetWorldWindow(&llx, &lly, &urx, &ury);
  EXPECT_NEAR(llx, 0, 1e-12);
  EXPECT_NEAR(urx, 1, 1e-12);
  Press(view.get(), VIEW_BUTTON_IN);
  Press(view.get(), VIEW_BUTTON_OUT);
  view->GetWorldWindow(&llx, &lly, &urx, &ury);
  // 1 * 0.8 * 1.25 comes back to 1.
  EXPECT_NEAR(urx - llx, 1, 1e-12);
}

TEST_F(ViewWindowTest, DebugTogglesAndRefreshRedraws) {
  Press(view.get(), VIEW_BUTTON_DEBUG);
  EXPECT_EQ(view->GetDebug(), 1);
  Press(view.get(), VIEW_BUTTON_DEBUG);
  EXPECT_EQ(view->GetDebug(), 0);

  Box* box = new Box(view.get(), 0.1, 0.1, 0.2, 0.2, 3);
  box->Originate(0);
  view->Animate(0, 1);
  const int draws = box->box()->draws;
  Press(view.get(), VIEW_BUTTON_REFRESH);
  // Refresh redraws the box once by itself; no frame runs between the two counts.
  EXPECT_EQ(box->box()->draws, draws + 1);
}

// The close box only hides the window, so the view can be shown again later. Closing comes before
// the first frame, so the box is originated and moved while hidden: ten steps of 0.01 take x from
// 0.1 to 0.2 with no draw at all.
TEST_F(ViewWindowTest, CloseBoxHidesTheWindowButKeepsIt) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.2, 0.2, 3);
  box->Originate(0);
  Action move = Moves(10, 0.01, 0);
  box->Program(0, &move);
  platform::headless::request_close(view->window->window());
  platform::headless::run_pending();
  EXPECT_EQ(view->shown, 0);
  EXPECT_TRUE(platform::is_window(view->window->window()));
  EXPECT_FALSE(platform::is_visible(view->window->window()));
  EXPECT_EQ(view->Animate(0, 10), 10);
  EXPECT_NEAR(box->X(), 0.2, 1e-9);
  EXPECT_EQ(box->box()->draws, 0);
  view->Show();
  EXPECT_TRUE(platform::is_visible(view->window->window()));
  // The box now spans 0.2 to 0.4, and Show draws it for the first time.
  EXPECT_EQ(ShownAt(view->ToPixelX(0.25), view->ToPixelY(0.15)), GetXColor(3));
}

TEST_F(ViewWindowTest, CloseButtonHidesTheViewAndDestroysTheWindow) {
  // Kept now because window() returns null once the button has destroyed the window.
  platform::Window* top = view->window->window();
  Press(view.get(), VIEW_BUTTON_CLOSE);
  EXPECT_EQ(view->shown, 0);
  // Unlike the close box, the Close button destroys the window as well as hiding the view.
  EXPECT_FALSE(platform::is_window(top));
  EXPECT_EQ(view->window->window(), nullptr);
  EXPECT_EQ(view->window->drawingArea.window(), nullptr);
  // The view goes on without a window.
  Box* box = new Box(view.get(), 0.1, 0.1, 0.2, 0.2, 3);
  box->Originate(0);
  EXPECT_EQ(view->Animate(0, 3), 3);
  // There is no window left to show, and the frames still count on from 3 to 5.
  view->Show();
  EXPECT_EQ(view->Animate(3, 2), 5);
}

TEST_F(ViewWindowTest, CloseRunsTheInstalledHook) {
  // The hook is set from a lambda without captures, so it can report only through a static, which
  // is reset for a repeated run.
  static ViewWindow* closed = nullptr;
  closed = nullptr;
  // The run control is shared beyond this test, so the previous hook is put back before the
  // checks.
  RunControl saved = run_control();
  run_control().view_close_hook = [](ViewWindow* w) { closed = w; };
  platform::headless::request_close(view->window->window());
  platform::headless::run_pending();
  run_control().view_close_hook = saved.view_close_hook;
  // The hook receives the view's own window object.
  EXPECT_EQ(closed, view->window);
  EXPECT_EQ(view->shown, 1);  // the hook decides; this one hides nothing
}

}  // namespace
