// Frame observers: every copy of a view's picture to its window is reported once, with the
// rectangle that reached the window and the picture it came from.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/frame_observers.h"
#include "tests/framework/core/view_test_support.h"

namespace {

struct Seen {
  View* view;
  platform::PixelRect damage;
  std::vector<platform::ColorValue> pixels;  // the damage rectangle's pixels, row by row
};

class Recorder : public FrameObserver {
 public:
  void FramePresented(View& view, const platform::PixelRect& damage, const platform::Surface& pixels) override {
    Seen seen{&view, damage, {}};
    for (int y = damage.top; y < damage.bottom; ++y) {
      for (int x = damage.left; x < damage.right; ++x) seen.pixels.push_back(pixels.pixel(x, y));
    }
    frames.push_back(seen);
    if (remove_self) RemoveFrameObserver(this);
  }
  std::vector<Seen> frames;
  bool remove_self = false;
};

using FrameObserversTest = ViewTest;

TEST_F(FrameObserversTest, EachFrameReportsTheCopiedRectangleWithThePixelsTheWindowShows) {
  Box* box = new Box(view.get(), 0.2, 0.2, 0.1, 0.1, 3);
  box->Originate(0);
  Recorder recorder;
  AddFrameObserver(&recorder);
  AddFrameObserver(&recorder);  // once only
  view->Animate(0, 1);
  Action move = Moves(1, 0.1, 0);
  box->Program(1, &move);
  view->Animate(1, 1);
  view->RedrawAll();
  RemoveFrameObserver(&recorder);
  view->Animate(2, 1);

  ASSERT_EQ(recorder.frames.size(), 3u);
  const platform::PixelRect whole{0, 0, view->pixelWidth, view->pixelHeight};
  // The move copies the union of the box's old and new places, not the whole picture.
  const platform::PixelRect moved = recorder.frames[1].damage;
  EXPECT_LE(moved.left, view->ToPixelX(0.2));
  EXPECT_GE(moved.right, view->ToPixelX(0.4));
  EXPECT_LT(moved.width(), whole.right / 2);
  EXPECT_EQ(recorder.frames[2].damage.left, whole.left);
  EXPECT_EQ(recorder.frames[2].damage.right, whole.right);
  EXPECT_EQ(recorder.frames[2].damage.bottom, whole.bottom);
  for (const Seen& seen : recorder.frames) EXPECT_EQ(seen.view, view.get());

  // What the observer was given is what the window shows there.
  platform::headless::run_pending();
  const platform::Surface shown = platform::headless::pixels(Area());
  const Seen& last = recorder.frames[2];
  std::size_t i = 0;
  int mismatches = 0;
  for (int y = last.damage.top; y < last.damage.bottom; ++y) {
    for (int x = last.damage.left; x < last.damage.right; ++x) {
      mismatches += shown.pixel(x + kAreaOriginX, y + kAreaOriginY) != last.pixels[i++];
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(FrameObserversTest, AnObserverMayRemoveItselfWhileItIsCalled) {
  Recorder first, second;
  first.remove_self = true;
  AddFrameObserver(&first);
  AddFrameObserver(&second);
  view->RedrawAll();
  view->RedrawAll();
  RemoveFrameObserver(&second);
  EXPECT_EQ(first.frames.size(), 1u);
  EXPECT_EQ(second.frames.size(), 2u);
}

}  // namespace
