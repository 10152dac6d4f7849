// Frame observers: every copy of a view's picture to its window is reported once, with the
// rectangle that reached the window and the picture it came from.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/frame_observers.h"
#include "framework/graphics/gc.h"
#include "framework/objects/line.h"
#include "tests/framework/core/view_test_support.h"

namespace {

struct Seen {
  View* view;
  platform::PixelRect damage;  // the box of the copied rectangles
  std::vector<platform::ColorValue> pixels;  // the damage box's pixels, row by row
};

class Recorder : public FrameObserver {
 public:
  void FramePresented(View& view, std::span<const platform::PixelRect> copied, const platform::Surface& pixels) override {
    platform::PixelRect damage{};
    for (const platform::PixelRect& r : copied) damage = platform::union_rects(damage, r);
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

// Keeps its own copy of each view's picture from the reported rectangles alone, as a recorder
// does, and notes the frame each copy showed.
class PictureKeeper : public FrameObserver {
 public:
  PictureKeeper() { AddFrameObserver(this); }
  ~PictureKeeper() override { RemoveFrameObserver(this); }
  void FramePresented(View& view, std::span<const platform::PixelRect> copied, const platform::Surface& pixels) override {
    frames.push_back(view.PresentingFrame());
    pieces.push_back(static_cast<int>(copied.size()));
    if (picture.width() != pixels.width() || picture.height() != pixels.height()) {
      picture.resize(pixels.width(), pixels.height());
      if (frames.size() == 1) {
        // Added mid-run: it starts from the whole picture.
        platform::copy_surface_area(picture, 0, 0, pixels.width(), pixels.height(), pixels, 0, 0, picture.bounds());
        return;
      }
      EXPECT_EQ(copied.size(), 1u) << "a resized picture is copied whole";
      EXPECT_EQ(copied[0].width(), pixels.width());
      EXPECT_EQ(copied[0].height(), pixels.height());
    }
    for (const platform::PixelRect& r : copied) {
      EXPECT_FALSE(r.empty());
      platform::copy_surface_area(picture, r.left, r.top, r.width(), r.height(), pixels, r.left, r.top,
                                  picture.bounds());
    }
  }
  std::vector<int> frames;
  std::vector<int> pieces;  // the rectangles each copy reported
  platform::Surface picture{0, 0};
};

class KeptPictureTest : public ViewTest {
 protected:
  // What the drawing area shows, once presented.
  platform::Surface Shown() {
    platform::headless::run_pending();
    const platform::Surface screen = platform::headless::pixels(Area());
    platform::Surface out(view->pixelWidth, view->pixelHeight);
    platform::copy_surface_area(out, 0, 0, out.width(), out.height(), screen, kAreaOriginX, kAreaOriginY,
                                out.bounds());
    return out;
  }
  static int Differences(const platform::Surface& a, const platform::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
  }
  void PressRefresh() {
    platform::Window* button = view->window->commandButtons[1];
    const platform::PixelRect r = platform::client_rect(button);
    platform::headless::click(button, r.width() / 2, r.height() / 2);
    platform::headless::run_pending();
  }
};

TEST_F(KeptPictureTest, FollowsFramesRedrawsAndResizesExactly) {
  PictureKeeper keeper;
  Box* mover = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  Box* still = new Box(view.get(), 0.7, 0.7, 0.2, 0.1, 5);
  mover->Originate(0);
  still->Originate(2);
  Action move = Moves(6, 0.05, 0.03);
  mover->Program(1, &move);
  Action gray("COLOR", "gray");
  still->Program(4, &gray);
  view->Animate(0, 8);
  EXPECT_EQ(Differences(keeper.picture, Shown()), 0);

  view->SetBackground("yellow");  // a redraw of everything
  view->AnimateOne(8);
  view->FastAnimate(9, 2);
  EXPECT_EQ(Differences(keeper.picture, Shown()), 0);

  platform::headless::resize(view->window->window(), 300, 250);
  platform::headless::run_pending();
  Action back = Moves(3, -0.05, 0);
  mover->Program(11, &back);
  view->Animate(11, 3);
  EXPECT_EQ(keeper.picture.width(), view->pixelWidth);
  EXPECT_EQ(Differences(keeper.picture, Shown()), 0);
}

TEST_F(KeptPictureTest, TheReportedRectangleIsExactlyWhatTheCopyReplaced) {
  Box* box = new Box(view.get(), 0.2, 0.2, 0.1, 0.1, 3);
  box->Originate(0);
  view->Animate(0, 1);
  PictureKeeper keeper;
  view->RedrawAll();
  // A mark on every pixel shown, and in the kept picture, unknown to the view: the copy replaces
  // the marks it reaches, so the kept picture still matches only if no copied pixel lies outside
  // the reported rectangle.
  const platform::DrawContext* shown = view->window->drawingArea.drawContext();
  for (int y = 0; y < view->pixelHeight; ++y) {
    for (int x = 0; x < view->pixelWidth; ++x) {
      shown->surface->set_pixel(shown->origin_x + x, shown->origin_y + y, platform::rgb(1, 2, 3));
    }
  }
  keeper.picture.fill(platform::rgb(1, 2, 3));
  Action move = Moves(1, 0.1, 0);
  box->Program(1, &move);
  view->Animate(1, 1);
  EXPECT_EQ(Differences(keeper.picture, Shown()), 0);

  // A frame whose region is several rectangles along a slanted line, over the marks still
  // shown around the move: each rectangle is reported, and nothing between them.
  Line* line = new Line(view.get(), 1, 0.05, 0.05, 0.95, 0.9, "green", 0.0, 0.0, 0);
  line->Originate(2);
  view->Animate(2, 1);
  EXPECT_GT(keeper.pieces.back(), 1);
  EXPECT_EQ(Differences(keeper.picture, Shown()), 0);
}

TEST_F(KeptPictureTest, CopiesTellTheFrameTheyShowAndRedrawsNone) {
  Box* box = new Box(view.get(), 0.2, 0.2, 0.1, 0.1, 3);
  box->Originate(0);
  PictureKeeper keeper;
  view->Animate(0, 3);
  view->AnimateOne(3);
  view->FastAnimate(4, 2);
  PressRefresh();
  view->Animate(6, 1);
  EXPECT_EQ(keeper.frames, (std::vector<int>{0, 1, 2, 3, 4, 5, NOT_A_FRAME, 6}));
  // Only the box's first frame, the fast frames and the refresh changed the picture: the frames
  // that damaged nothing report no rectangle, although their copy still passes the corner.
  EXPECT_EQ(keeper.pieces, (std::vector<int>{1, 0, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(view->PresentingFrame(), NOT_A_FRAME);
}

}  // namespace
