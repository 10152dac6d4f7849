// Choosing what a frame redraws: exactly the objects that meet the frame's region are drawn,
// whatever moved, was raised, lowered, deleted or created, and however the pixel mapping
// changed, and the view's drawing order stays the drawing list's.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/core/repaint_planner.h"
#include "tests/framework/core/view_test_support.h"

namespace {

using ChoiceTest = ViewTest;

// Boxes scattered over the world window, some invisible, all shown from frame 0.
std::vector<Box*> scatter(View* view, std::mt19937& rnd, int count) {
  std::uniform_real_distribution<double> place(-0.1, 1.0), size(0.01, 0.3);
  std::vector<Box*> boxes;
  for (int i = 0; i < count; ++i) {
    Box* box = new Box(view, place(rnd), place(rnd), size(rnd), size(rnd), 1 + i % 6, i % 7 != 0);
    box->Originate(0);
    boxes.push_back(box);
  }
  return boxes;
}

// Runs one frame and checks that the boxes drawn are those whose exact test meets the region
// the frame repainted; returns how many were drawn.
int frame_draws_exactly_what_meets(View* view, const std::vector<Box*>& boxes, int t) {
  std::vector<int> before;
  for (const Box* box : boxes) before.push_back(box->GetImpl() != nullptr ? box->box()->draws : 0);
  view->Animate(t, 1);
  int drawn = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i]->GetImpl() == nullptr) continue;
    const bool was_drawn = boxes[i]->box()->draws != before[i];
    bool meets = false;
    for (const platform::PixelRect& r : view->Planner().Region()) meets = meets || (!r.empty() && boxes[i]->Meets(r) != 0);
    EXPECT_EQ(was_drawn, meets) << "box " << i << " at frame " << t;
    drawn += was_drawn ? 1 : 0;
  }
  EXPECT_TRUE(view->Planner().KeptBoundsAreCurrent()) << "frame " << t;
  return drawn;
}

TEST_F(ChoiceTest, EachFrameDrawsTheObjectsThatMeetItsRegionAndNoOthers) {
  std::mt19937 rnd(7);
  std::vector<Box*> boxes = scatter(view.get(), rnd, 60);
  std::uniform_int_distribution<int> pick(0, 59), what(0, 9);
  std::uniform_real_distribution<double> step(-0.05, 0.05);
  const Action raise("RAISE", 1), lower("LOWER", 1), vis("VIS", 1);
  // A follower moves with its leader without a transition of its own.
  boxes[1]->AttachTo(boxes[0], PART_CENTER, PART_CENTER, 0.05, 0.0);
  int drawn = 0;
  for (int t = 0; t < 400; ++t) {
    if (t % 3 == 0) boxes[0]->Program(t, Moves(1, step(rnd), step(rnd)));
    // A few changes a frame, of every kind that moves pixels or the stacking order; raises
    // and lowers outnumber the boxes many times over, so the order is laid out again often.
    for (int k = 0; k < 3; ++k) {
      Box* box = boxes[pick(rnd)];
      if (box->GetImpl() == nullptr) continue;
      switch (what(rnd)) {
        case 0: case 1: case 2: box->Program(t, Moves(1, step(rnd), step(rnd))); break;
        case 3: case 4: box->Program(t, &raise); break;
        case 5: case 6: box->Program(t, &lower); break;
        case 7: box->Program(t, &vis); break;
        case 8:
          if (t % 40 == 8) box->Delete(t);
          break;
        default: {
          Box* late = new Box(view.get(), 0.5 + step(rnd), 0.5 + step(rnd), 0.1, 0.1, 4);
          late->Originate(t);
          boxes.push_back(late);
        }
      }
    }
    // Now and then the mapping changes behind the view's back, through its public fields and
    // with no full redraw: the next choice must not go by footprints of the old mapping.
    if (t % 50 == 25) {
      view->llX += 0.05;
      view->worldWidth = view->urX - view->llX;
      boxes[pick(rnd)]->Program(t, Moves(1, 0.01, 0.0));
    }
    drawn += frame_draws_exactly_what_meets(view.get(), boxes, t);
  }
  EXPECT_GT(drawn, 400);  // the frames did draw, and not only the changed boxes' own
  // A deleted object has left the view; its handle is ours to destroy.
  for (Box* box : boxes) {
    if (box->GetImpl() == nullptr && box->GetEntry() == nullptr) delete box;
  }
}

TEST_F(ChoiceTest, AFullRedrawAfterUndamagedChangesDrawsEveryObjectWhereItIsNow) {
  // A program may change an object's fields and show it by a full redraw; the frames after
  // that choose by where the object is now.
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 2);
  Box* other = new Box(view.get(), 0.7, 0.7, 0.1, 0.1, 3);
  box->Originate(0);
  other->Originate(0);
  view->Animate(0, 2);
  box->GetImpl()->x = 0.7;  // now under `other`, with no damage
  box->GetImpl()->y = 0.7;
  view->RedrawAll();
  EXPECT_TRUE(view->Planner().KeptBoundsAreCurrent());
  other->Program(2, Action("VIS", 1));  // other disappears: box must show there
  view->Animate(2, 1);
  EXPECT_EQ(PixmapAt(view->ToPixelX(0.75), view->ToPixelY(0.75)), GetXColor(2));
}

}  // namespace
