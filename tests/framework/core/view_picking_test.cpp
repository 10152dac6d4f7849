// Picking: clicks reaching click handlers through the drawing area, the waits for a picked
// point or object, and hit testing of originated objects only.
#include <gtest/gtest.h>

#include "tests/framework/core/view_test_support.h"

namespace {

// Filled by Record: the objects pile up in click order, while x and y keep only the latest click's
// world position.
struct Clicks {
  std::vector<AnimObject*> objects;
  double x = 0, y = 0;
};

// The data pointer has to be the Clicks object given to SetClickHandler, as the cast is not
// checked.
void Record(AnimObject* object, void* data, double x, double y) {
  auto* clicks = static_cast<Clicks*>(data);
  clicks->objects.push_back(object);
  clicks->x = x;
  clicks->y = y;
}

using PickingTest = ViewTest;

// An object without a handler lets the click through to the one below it. Once the upper box has a
// handler it takes the click alone, so the log grows to 2 and not 3.
TEST_F(PickingTest, ClickGoesToTheTopMostObjectWithAHandler) {
  Box* lower = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 1);
  Box* upper = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 2);
  lower->Originate(0);
  upper->Originate(0);
  view->Animate(0, 1);
  Clicks clicks;
  lower->SetClickHandler(Record, &clicks);

  const int px = view->ToPixelX(0.5), py = view->ToPixelY(0.5);
  HandleClick(view.get(), px, py);
  ASSERT_EQ(clicks.objects, std::vector<AnimObject*>{lower});
  // Compared with the converted pixel and not with 0.5, since rounding to a whole pixel can shift
  // the point.
  EXPECT_DOUBLE_EQ(clicks.x, view->ToWorldX(px));
  EXPECT_DOUBLE_EQ(clicks.y, view->ToWorldY(py));

  upper->SetClickHandler(Record, &clicks);
  HandleClick(view.get(), px, py);
  EXPECT_EQ(clicks.objects.back(), upper);
  EXPECT_EQ(clicks.objects.size(), 2u);

  HandleClick(view.get(), view->ToPixelX(0.9), view->ToPixelY(0.9));  // on nothing
  EXPECT_EQ(clicks.objects.size(), 2u);
}

TEST_F(PickingTest, EveryMouseButtonPressInTheDrawingAreaIsAClick) {
  Box* box = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 1);
  box->Originate(0);
  view->Animate(0, 1);
  Clicks clicks;
  box->SetClickHandler(Record, &clicks);
  const int px = view->ToPixelX(0.5), py = view->ToPixelY(0.5);
  // These clicks go through the host's event queue and take effect in run_pending.
  for (int button : {1, 2, 3}) platform::headless::click(Area(), px, py, button);
  platform::headless::run_pending();
  EXPECT_EQ(clicks.objects.size(), 3u);
  EXPECT_DOUBLE_EQ(clicks.x, view->ToWorldX(px));
}

TEST_F(PickingTest, PickPointWaitsForTheNextClickAndConvertsIt) {
  Box* box = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 1);
  box->Originate(0);
  view->Animate(0, 1);
  Clicks clicks;
  box->SetClickHandler(Record, &clicks);
  // Queued before the call because PickPoint blocks; the test has no chance to click while it
  // waits.
  platform::headless::click(Area(), 100, 50);
  double x = -1, y = -1;
  EXPECT_EQ(view->PickPoint(&x, &y), 1);
  EXPECT_DOUBLE_EQ(x, view->ToWorldX(100));
  EXPECT_DOUBLE_EQ(y, view->ToWorldY(50));
  EXPECT_TRUE(clicks.objects.empty());  // the awaited click is not a handler click

  // After the wait, clicks reach handlers again.
  HandleClick(view.get(), view->ToPixelX(0.5), view->ToPixelY(0.5));
  EXPECT_EQ(clicks.objects.size(), 1u);
}

// The pixel comes from the view that was clicked, but the waiting view converts it. The views
// differ in size and world window, so using the wrong mapping would give other numbers.
TEST_F(PickingTest, AClickInAnotherViewEndsTheWaitAndUsesTheWaitingViewsMapping) {
  View other;
  other.Open("other", COORDS_FIXED, 200, 200);
  platform::headless::run_pending();
  view->SetWorldWindow(-1, -1, 1, 1);  // a mapping that differs from the other view's
  platform::headless::click(other.window->drawingArea.window(), 40, 60);
  double x = 0, y = 0;
  EXPECT_EQ(view->PickPoint(&x, &y), 1);
  EXPECT_DOUBLE_EQ(x, view->ToWorldX(40));
  EXPECT_DOUBLE_EQ(y, view->ToWorldY(60));
}

// The boxes overlap from 0.5 to 0.75. The click at 0.6 hits both and picks the upper, 0.3 hits
// only the lower, and (0.1, 0.9) hits neither.
TEST_F(PickingTest, PickObjectFindsTheTopMostObjectOrNothing) {
  Box* lower = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 1);
  Box* upper = new Box(view.get(), 0.5, 0.5, 0.25, 0.25, 2);
  lower->Originate(0);
  upper->Originate(0);
  view->Animate(0, 1);

  AnimObject* picked = nullptr;
  platform::headless::click(Area(), view->ToPixelX(0.6), view->ToPixelY(0.6));
  EXPECT_EQ(view->PickObject(&picked), 1);
  EXPECT_EQ(picked, upper);
  platform::headless::click(Area(), view->ToPixelX(0.3), view->ToPixelY(0.3));
  EXPECT_EQ(view->PickObject(&picked), 1);
  EXPECT_EQ(picked, lower);
  platform::headless::click(Area(), view->ToPixelX(0.1), view->ToPixelY(0.9));
  EXPECT_EQ(view->PickObject(&picked), 0);
  // The pointer still held the lower box from the pick before, so a miss overwrites it with null
  // as well as returning 0.
  EXPECT_EQ(picked, nullptr);
}

// The pending box was created last on the same spot and would win if it counted, but only frame 0
// has run and it is due at frame 50.
TEST_F(PickingTest, OnlyOriginatedObjectsArePicked) {
  Box* shown = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 1);
  Box* pending = new Box(view.get(), 0.25, 0.25, 0.5, 0.5, 2);
  shown->Originate(0);
  pending->Originate(50);
  view->Animate(0, 1);
  EXPECT_EQ(view->ObjectAt(0.5, 0.5), shown);
  EXPECT_EQ(view->ObjectAt(0.9, 0.9), nullptr);
  Clicks clicks;
  // Only the pending box has a handler, so an empty log means that the click did not reach it.
  pending->SetClickHandler(Record, &clicks);
  HandleClick(view.get(), view->ToPixelX(0.5), view->ToPixelY(0.5));
  EXPECT_TRUE(clicks.objects.empty());
}

}  // namespace
