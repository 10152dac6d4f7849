// A frame whose damage is a long slanted line repaints a band of rectangles along it rather than
// its whole box, and shows exactly what a full redraw shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/core/frame_observers.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "tests/framework/core/view_test_support.h"
#include "tests/support/exact_picture.h"
#include "tests/support/picture_difference.h"

namespace {

class CopiedRects : public FrameObserver {
 public:
  CopiedRects() { AddFrameObserver(this); }
  ~CopiedRects() override { RemoveFrameObserver(this); }
  void FramePresented(View&, std::span<const platform::PixelRect> copied, const platform::Surface&) override {
    last.assign(copied.begin(), copied.end());
  }
  std::vector<platform::PixelRect> last;
};

std::int64_t pixels_of(const std::vector<platform::PixelRect>& rects) {
  std::int64_t n = 0;
  for (const platform::PixelRect& r : rects) n += std::int64_t{r.width()} * r.height();
  return n;
}

using ViewRegionTest = ViewTest;

TEST_F(ViewRegionTest, ASlantedLineRepaintsABandAlongItAndEveryFrameIsExact) {
  // Lines of every pen width and style under and over the new ones, and discs at their ends,
  // as a graph's edges and vertices are.
  std::vector<Line*> under;
  for (int i = 0; i < 12; ++i) {
    const double t = i / 12.0;
    under.push_back(new Line(view.get(), 1, 0.05 + 0.07 * i, 0.05, 0.5 - t * 0.4, 0.9, i % 2 ? "red" : "blue",
                             (i % 3) / 2.0, (i % 4) / 3.0, 0));
    under.back()->Originate(0);
  }
  Circle* a = new Circle(view.get(), 1, 0.1, 0.1, 0.03, "black", 0.0);
  Circle* b = new Circle(view.get(), 1, 0.9, 0.85, 0.03, "black", 1.0);
  a->Originate(0);
  b->Originate(0);
  view->Animate(0, 1);
  CopiedRects copied;
  // New slanted lines of each width, style and arrowhead, one a frame, each raising the discs.
  int t = 1;
  for (int k = 0; k < 9; ++k, ++t) {
    Line* line = new Line(view.get(), 1, 0.1, 0.1, 0.8, 0.75 - 0.05 * k, "green", (k % 3) / 2.0, (k / 3) / 2.0, k % 4);
    line->Originate(t);
    Action raise("RAISE");
    a->Program(t, &raise);
    b->Program(t, &raise);
    view->time = view->Animate(t, 1);
    EXPECT_EQ(picture::difference(*view->GetPixmap()->surface(), exact_picture::full_redraw(*view)).pixels, 0)
        << "frame " << t;
    ASSERT_FALSE(copied.last.empty());
    platform::PixelRect box{};
    for (const platform::PixelRect& r : copied.last) box = platform::union_rects(box, r);
    EXPECT_GT(copied.last.size(), 1u) << "frame " << t;
    EXPECT_LT(pixels_of(copied.last) * 2, std::int64_t{box.width()} * box.height()) << "frame " << t;
  }
  // Moving one of them back and forth: the old and the new band.
  Action move = Moves(4, -0.05, 0.03);
  under[3]->Program(t, &move);
  for (int i = 0; i < 4; ++i, ++t) {
    view->time = view->Animate(t, 1);
    EXPECT_EQ(picture::difference(*view->GetPixmap()->surface(), exact_picture::full_redraw(*view)).pixels, 0)
        << "frame " << t;
  }
}

}  // namespace
