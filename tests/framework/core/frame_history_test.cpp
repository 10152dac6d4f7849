// The history of shown frames: back and forward give exactly what the window showed then, the
// memory bound drops the oldest frames, and a new frame or a pan returns to the live picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/core/frame_history.h"
#include "framework/core/repaint_planner.h"
#include "framework/graphics/gc.h"
#include "framework/objects/line.h"
#include "tests/framework/core/view_test_support.h"

namespace {

class FrameHistoryTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_budget = HistoryBudget();
    history = view->GetHistory();
    ASSERT_NE(history, nullptr);
    // Two boxes going their own ways, one recoloured at every tenth frame: frames that change
    // little, and some that change more.
    Box* a = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
    Box* b = new Box(view.get(), 0.7, 0.6, 0.2, 0.1, 5);
    a->Originate(0);
    b->Originate(3);
    Action right = Moves(60, 0.01, 0.002);
    Action left = Moves(60, -0.008, -0.005);
    a->Program(0, &right);
    b->Program(3, &left);
    for (int t = 0; t < 60; t += 10) {
      Action color("COLOR", t % 20 == 0 ? "red" : "green");
      a->Program(t, &color);
    }
    shots.push_back(Shown());
  }
  void TearDown() override {
    SetHistoryBudget(saved_budget);
    SetHistoryCheckpointFrames(HISTORY_CHECKPOINT_FRAMES);
    ViewTest::TearDown();
  }

  platform::Surface Shown() {
    platform::headless::run_pending();
    return platform::headless::pixels(Area());
  }
  // Runs frames one by one, keeping what the window showed after each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      view->time = view->Animate(view->time, 1);
      shots.push_back(Shown());
    }
  }
  static bool Same(const platform::Surface& a, const platform::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
      }
    }
    return true;
  }

  FrameHistory* history = nullptr;
  std::vector<platform::Surface> shots;  // shots[k]: the window after k frames
  std::size_t saved_budget = 0;
};

TEST_F(FrameHistoryTest, BackAndForwardShowEachFrameExactlyAsItWasShown) {
  Frames(40);
  EXPECT_EQ(history->KeptFrames(), 40);
  for (int back = 1; back <= 10; ++back) {
    ASSERT_TRUE(history->StepBack());
    EXPECT_TRUE(Same(Shown(), shots[40 - back])) << back << " back";
  }
  EXPECT_TRUE(history->Reviewing());
  for (int forward = 1; forward <= 10; ++forward) {
    ASSERT_TRUE(history->StepForward());
    EXPECT_TRUE(Same(Shown(), shots[30 + forward])) << forward << " forward";
  }
  EXPECT_FALSE(history->Reviewing());
  EXPECT_FALSE(history->StepForward());

  history->ToFirst();
  EXPECT_TRUE(Same(Shown(), shots[0]));
  EXPECT_FALSE(history->StepBack());
  // An exposed window shows the reviewed frame again, not the live one.
  platform::headless::expose(Area());
  view->RedrawAll();
  EXPECT_TRUE(Same(Shown(), shots[0]));
  // The next frame goes back to the live picture and goes on from there.
  Frames(20);
  EXPECT_FALSE(history->Reviewing());
  history->ToFirst();
  history->ToLive();
  EXPECT_TRUE(Same(Shown(), shots[60]));
}

TEST_F(FrameHistoryTest, ARedrawThatChangesThePictureIsNoStepOfItsOwn) {
  Frames(10);
  view->SetWorldWindow(-0.2, 0.0, 0.8, 1.0);  // a pan: the whole picture moves
  const platform::Surface panned = Shown();
  Frames(5);
  for (int i = 0; i < 5; ++i) history->StepBack();
  EXPECT_TRUE(Same(Shown(), panned)) << "the frame shown last, as the pan left it";
  ASSERT_TRUE(history->StepBack());
  EXPECT_TRUE(Same(Shown(), shots[9])) << "the frame before, as it was shown before the pan";
  history->ToLive();
  EXPECT_TRUE(Same(Shown(), shots[15]));
}

TEST_F(FrameHistoryTest, ACopyThroughSeveralRectanglesStepsExactly) {
  Frames(5);
  // A frame repainting several rectangles along a slanted line, of a picture changed everywhere
  // behind the view's back: the window changes only within them, and so must every step.
  view->pixmap->surface()->fill(platform::rgb(20, 200, 20));
  Line* line = new Line(view.get(), 1, 0.05, 0.05, 0.95, 0.9, "black", 0.0, 0.0, 0);
  line->Originate(view->time);
  view->time = view->Animate(view->time, 1);
  ASSERT_GT(view->Planner().Region().size(), 1u);
  const platform::Surface redrawn = Shown();
  ASSERT_FALSE(Same(redrawn, shots[5]));
  ASSERT_TRUE(history->StepBack());
  EXPECT_TRUE(Same(Shown(), shots[5])) << "back over the frame";
  ASSERT_TRUE(history->StepForward());
  EXPECT_TRUE(Same(Shown(), redrawn));
}

TEST_F(FrameHistoryTest, PanningRefreshAndClicksReturnToTheLiveFrameFirst) {
  Frames(20);
  platform::Window* right = view->window->navigationButtons[VIEW_BUTTON_RIGHT];
  platform::Window* refresh = view->window->commandButtons[VIEW_BUTTON_REFRESH - 6];
  for (platform::Window* button : {right, refresh}) {
    for (int i = 0; i < 5; ++i) history->StepBack();
    ASSERT_TRUE(history->Reviewing());
    const platform::PixelRect r = platform::client_rect(button);
    platform::headless::click(button, r.width() / 2, r.height() / 2);
    platform::headless::run_pending();
    EXPECT_FALSE(history->Reviewing());
  }
  // The pan moved the live picture (not a past one): the world window moved once.
  double llx = 0, lly = 0, urx = 0, ury = 0;
  view->GetWorldWindow(&llx, &lly, &urx, &ury);
  EXPECT_DOUBLE_EQ(llx, 0.2);
  const platform::Surface live = Shown();
  view->RedrawAll();
  EXPECT_TRUE(Same(Shown(), live));

  // A click on a past frame only brings the live frame back.
  history->StepBack();
  platform::headless::click(Area(), 10, 10);
  platform::headless::run_pending();
  EXPECT_FALSE(history->Reviewing());
  EXPECT_TRUE(Same(Shown(), live));
}

TEST_F(FrameHistoryTest, TheMemoryBoundDropsTheOldestFramesFirst) {
  Frames(5);
  const std::size_t five = history->Bytes();
  ASSERT_GT(five, 0u);
  SetHistoryBudget(HistoriesBytes() + five);  // room for about five more
  Frames(30);
  EXPECT_LE(HistoriesBytes(), HistoryBudget());
  const int kept = history->KeptFrames();
  EXPECT_GT(kept, 2);
  EXPECT_LT(kept, 30);
  while (history->StepBack()) {
  }
  EXPECT_TRUE(Same(Shown(), shots[35 - kept])) << "the oldest frame kept";
}

TEST_F(FrameHistoryTest, SeeksShowEachFrameExactlyFromCheckpointsOrFromWhatIsShown) {
  SetHistoryCheckpointFrames(7);  // checkpoints within reach of every seek below
  Frames(30);
  view->SetWorldWindow(-0.2, 0.0, 0.8, 1.0);  // a pan between frames 30 and 31 belongs to 30
  shots[30] = Shown();
  Frames(30);
  ASSERT_EQ(history->OldestFrame(), 0);
  ASSERT_EQ(history->NewestFrame(), 60);
  EXPECT_GT(history->Checkpoints(), 5);
  EXPECT_LT(history->CheckpointBytes(), history->Bytes());
  // Far and near, both ways, onto and beside checkpoints, the ends, and beyond them (held).
  std::vector<std::int64_t> order(61);
  for (int i = 0; i <= 60; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(27));
  order.insert(order.end(), {0, 60, 59, 1, 14, 13, 15, -5, 99});
  for (const std::int64_t frame : order) {
    history->ShowFrame(frame);
    const std::int64_t held = std::clamp<std::int64_t>(frame, 0, 60);
    ASSERT_EQ(history->ShownFrame(), held);
    ASSERT_TRUE(Same(Shown(), shots[held])) << "frame " << frame;
    EXPECT_EQ(history->Reviewing(), held != 60);
  }
  // Stepping goes on from a seek one frame at a time.
  history->ShowFrame(20);
  ASSERT_TRUE(history->StepBack());
  EXPECT_TRUE(Same(Shown(), shots[19]));
  ASSERT_TRUE(history->StepForward());
  ASSERT_TRUE(history->StepForward());
  EXPECT_TRUE(Same(Shown(), shots[21]));
  EXPECT_EQ(history->ShownFrame(), 21);
}

TEST_F(FrameHistoryTest, FrameNumbersStayWithTheirFramesWhenTheOldestGo) {
  SetHistoryCheckpointFrames(4);
  Frames(10);
  SetHistoryBudget(HistoriesBytes() + history->Bytes() / 2);
  Frames(30);
  const std::int64_t oldest = history->OldestFrame();
  ASSERT_GT(oldest, 0);
  ASSERT_EQ(history->NewestFrame(), 40);
  EXPECT_EQ(history->NewestFrame() - oldest, history->KeptFrames());
  for (const std::int64_t frame : {oldest + 3, oldest, std::int64_t{39}, oldest - 1, oldest + 1}) {
    history->ShowFrame(frame);
    const std::int64_t held = std::max(frame, oldest);
    EXPECT_TRUE(Same(Shown(), shots[held])) << "frame " << frame;
  }
  history->ToLive();
  // Clearing drops every frame, and numbers go on after the last one.
  history->Clear();
  view->RedrawAll();
  EXPECT_EQ(history->OldestFrame(), 40);
  EXPECT_EQ(history->NewestFrame(), 40);
  Frames(3);
  history->ShowFrame(41);
  EXPECT_TRUE(Same(Shown(), shots[41])) << "the first frame after the clear";
}

TEST_F(FrameHistoryTest, ViewsSeekInLockstepNumberedByTheViewThatShowedMost) {
  Frames(12);
  View second;
  second.Open("second", COORDS_FIXED, 120, 90);
  platform::headless::run_pending();
  Box* c = new Box(&second, 0.2, 0.2, 0.2, 0.2, 3);
  c->Originate(0);
  Action right = Moves(20, 0.02, 0.0);
  c->Program(0, &right);
  auto second_shown = [&] {
    platform::headless::run_pending();
    return platform::headless::pixels(second.window->drawingArea.window());
  };
  std::vector<platform::Surface> second_shots{second_shown()};
  for (int i = 0; i < 8; ++i) {
    view->time = view->Animate(view->time, 1);
    shots.push_back(Shown());
    second.time = second.Animate(second.time, 1);
    second_shots.push_back(second_shown());
  }
  const HistoriesFrames span = HistoriesFrameSpan();
  EXPECT_EQ(span.oldest, 0);
  EXPECT_EQ(span.newest, 20);
  EXPECT_EQ(span.shown, 20);
  // Five frames back: both views five back; fifteen back: the second at its oldest.
  HistoriesShowFrame(15);
  EXPECT_TRUE(Same(Shown(), shots[15]));
  EXPECT_TRUE(Same(second_shown(), second_shots[3]));
  HistoriesShowFrame(5);
  EXPECT_EQ(HistoriesFrameSpan().shown, 5);
  EXPECT_TRUE(Same(Shown(), shots[5]));
  EXPECT_TRUE(Same(second_shown(), second_shots[0]));
  HistoriesShowFrame(20);
  EXPECT_FALSE(AnyHistoryReviewing());
  EXPECT_TRUE(Same(second_shown(), second_shots[8]));
}

}  // namespace
