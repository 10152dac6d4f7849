// View frame loops: frame numbers, origination and drawing order, the damaged-area repaint,
// hidden views, timer callbacks, FastAnimate, background changes and the debug trace.
#include <gtest/gtest.h>

#include "tests/framework/core/view_test_support.h"

namespace {

using FramesTest = ViewTest;

// Animate, Simulate and AnimateOne each return the first frame they did not run, so a program can
// pass the result straight on as its next start. The DELAY of 100 steps outlasts every frame run
// here, so the number of recorded kinds counts the frames that really reached the object.
TEST_F(FramesTest, AnimateRunsTheRequestedFrameNumbers) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1);
  box->Originate(0);
  Action delay("DELAY", 100);
  box->Program(10, &delay);
  EXPECT_EQ(view->Animate(10, 5), 15);
  EXPECT_EQ(box->box()->kinds.size(), 5u);  // frames 10 .. 14, one offset each
  // A count of zero runs nothing and hands back the start frame.
  EXPECT_EQ(view->Animate(10, 0), 10);
  EXPECT_EQ(view->AnimateOne(15), 16);
  EXPECT_EQ(view->Simulate(16, 3), 19);
  // Five frames from Animate, none from the empty run, one from AnimateOne(15) and three from
  // Simulate (16, 17, 18) make 9.
  EXPECT_EQ(box->box()->kinds.size(), 9u);
}

// Two rules meet here. Among objects originated in the same frame the last created is on top, and
// an object originated in a later frame goes above them all, whenever it was created.
TEST_F(FramesTest, SameFrameOriginationPutsTheLastCreatedOnTopAndLaterOnesAboveThat) {
  // Four boxes on the same spot in different colours.
  Box* first = new Box(view.get(), 0.4, 0.4, 0.2, 0.2, 1);
  Box* second = new Box(view.get(), 0.4, 0.4, 0.2, 0.2, 2);
  Box* late = new Box(view.get(), 0.45, 0.45, 0.1, 0.1, 3);
  // Created after late but originated before it. If creation order alone decided, this colour
  // would still cover late at frame 5.
  Box* third = new Box(view.get(), 0.4, 0.4, 0.2, 0.2, 5);
  first->Originate(0);
  second->Originate(0);
  third->Originate(0);
  late->Originate(5);
  view->Animate(0, 5);
  const int cx = view->ToPixelX(0.5), cy = view->ToPixelY(0.5);
  EXPECT_EQ(PixmapAt(cx, cy), GetXColor(5));
  EXPECT_EQ(ShownAt(cx, cy), GetXColor(5));
  // Animate(0, 5) stops after frame 4, so an origination set for frame 5 is still pending.
  EXPECT_FALSE(late->IsOriginated());
  view->Animate(5, 1);
  EXPECT_EQ(ShownAt(cx, cy), GetXColor(3));
  // The drawing list starts with the topmost object and ends with the bottom one, which is the
  // first created of frame 0.
  EXPECT_EQ(view->drawingFirst->object, late);
  EXPECT_EQ(view->drawingLast->object, first);
}

TEST_F(FramesTest, RaiseTakesEffectInTheSameFramesRepaint) {
  Box* lower = new Box(view.get(), 0.4, 0.4, 0.2, 0.2, 1);
  Box* upper = new Box(view.get(), 0.4, 0.4, 0.2, 0.2, 2);
  lower->Originate(0);
  upper->Originate(0);
  view->Animate(0, 1);
  const int cx = view->ToPixelX(0.5), cy = view->ToPixelY(0.5);
  // The upper box must cover the lower one here, or the last check would pass without any raise.
  ASSERT_EQ(ShownAt(cx, cy), GetXColor(2));
  Action raise("RAISE", 1);
  lower->Program(1, &raise);
  // Only one frame runs. A repaint that used the order from before the raise would still show
  // colour 2.
  view->Animate(1, 1);
  EXPECT_EQ(ShownAt(cx, cy), GetXColor(1));
}

// Foreign pixels put into the offscreen surface reveal what a frame touches: a mark that survives
// was not erased, and a mark missing from the window was not copied. The box moves from x 0.2 to
// 0.3 and is 0.1 wide, so the damage spans x 0.2 to 0.4 and y 0.2 to 0.3.
TEST_F(FramesTest, AMoveRepaintsAndCopiesOnlyTheUnionOfTheOldAndNewBoxes) {
  Box* box = new Box(view.get(), 0.2, 0.2, 0.1, 0.1, 3);
  box->Originate(0);
  view->Animate(0, 1);
  const platform::ColorValue white = GetXColor(0), blue = GetXColor(3);
  const platform::ColorValue marker = platform::rgb(1, 2, 3);

  // Marks drawn straight into the offscreen surface, unknown to the view: one far from the
  // move, one inside the area the move damages.
  platform::Surface* surface = view->GetPixmap()->surface();
  const int farX = view->ToPixelX(0.8), farY = view->ToPixelY(0.8);
  const int nearX = view->ToPixelX(0.25), nearY = view->ToPixelY(0.25);  // the old place
  surface->set_pixel(farX, farY, marker);
  surface->set_pixel(nearX, nearY, marker);

  Action move = Moves(1, 0.1, 0);
  box->Program(1, &move);
  view->Animate(1, 1);

  // The far mark was neither erased nor copied; the near one was erased and the box's old
  // and new places both reached the window.
  EXPECT_EQ(PixmapAt(farX, farY), marker);
  // The surface holds the mark here while the window stays white, so the copy left this pixel out.
  EXPECT_EQ(ShownAt(farX, farY), white);
  // The old place spans 0.2 to 0.3 and the new one 0.3 to 0.4, so 0.25 is bare background after
  // the move.
  EXPECT_EQ(PixmapAt(nearX, nearY), white);
  EXPECT_EQ(ShownAt(nearX, nearY), white);
  EXPECT_EQ(ShownAt(view->ToPixelX(0.35), view->ToPixelY(0.25)), blue);

  // Every window pixel outside the damaged rectangle still matches the first frame's picture.
  const int x0 = view->ToPixelX(0.2) - 1, x1 = view->ToPixelX(0.4) + 1;
  // Pixel rows grow downwards while world y grows upwards, so the box's top edge, 0.3, gives the
  // smaller row. The extra pixels on each side allow for rounding and edges.
  const int y0 = view->ToPixelY(0.3) - 1, y1 = view->ToPixelY(0.2) + 1;
  platform::headless::run_pending();
  // One capture serves the whole scan; ShownAt would take a fresh one for every pixel.
  platform::Surface shown = platform::headless::pixels(Area());
  for (int y = 0; y < view->pixelHeight; ++y) {
    for (int x = 0; x < view->pixelWidth; ++x) {
      bool inside = x >= x0 && x <= x1 + 1 && y >= y0 && y <= y1 + 1;
      if (inside) continue;
      ASSERT_EQ(shown.pixel(x + kAreaOriginX, y + kAreaOriginY), white) << x << "," << y;
    }
  }
}

// Hiding stops the drawing but not the motion. Twenty steps of 0.01 in frames 1 to 20 take x from
// 0.1 to 0.3, and frame 21 has no step left to apply.
TEST_F(FramesTest, AHiddenViewStillMovesItsObjectsWithoutDrawing) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  box->Originate(0);
  view->Animate(0, 1);
  const int draws = box->box()->draws;
  view->Hide();
  EXPECT_FALSE(platform::is_visible(view->window->window()));
  Action move = Moves(20, 0.01, 0);
  box->Program(1, &move);
  EXPECT_EQ(view->Animate(1, 20), 21);
  EXPECT_EQ(view->AnimateOne(21), 22);
  EXPECT_NEAR(box->X(), 0.3, 1e-9);
  EXPECT_EQ(box->box()->draws, draws);

  view->Show();
  EXPECT_TRUE(platform::is_visible(view->window->window()));
  // The box now spans 0.3 to 0.4. Show paints it there by itself, with no frame run after it.
  EXPECT_EQ(ShownAt(view->ToPixelX(0.35), view->ToPixelY(0.15)), GetXColor(3));
  EXPECT_GT(box->box()->draws, draws);
}

// Reached through the data pointer given to AddTimerCallback, so it has to outlive the callbacks
// that are still pending.
struct CallbackLog {
  std::vector<std::pair<int, int>> calls;  // (tag, frame)
  int nestedResult = -1;
};

void LogCall(View*, int frame, void* data) {
  static_cast<CallbackLog*>(data)->calls.push_back({0, frame});
}

TEST_F(FramesTest, TimerCallbacksRunOnceAfterTheirFrame) {
  CallbackLog log;
  view->AddTimerCallback(7, LogCall, &log);
  // Runs frames 0 to 6, so the callback for frame 7 is not yet due.
  view->Animate(0, 7);
  EXPECT_TRUE(log.calls.empty());
  // Runs frames 7, 8 and 9. A single call shows that the callback is dropped once it has run.
  view->Animate(7, 3);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].second, 7);

  // One for a frame already past runs after the next frame.
  view->AddTimerCallback(3, LogCall, &log);
  view->Simulate(10, 1);
  ASSERT_EQ(log.calls.size(), 2u);
  // A late callback is told the frame that has just run, 10, and not the 3 it was asked for.
  EXPECT_EQ(log.calls[1].second, 10);
}

TEST_F(FramesTest, CallbacksOfOneFrameRunNewestFirst) {
  // Static because a lambda passed as a plain function pointer cannot capture a local; cleared
  // because a static keeps its contents when the test is repeated.
  static std::vector<int> order;
  order.clear();
  view->AddTimerCallback(2, [](View*, int, void*) { order.push_back(1); }, nullptr);
  view->AddTimerCallback(2, [](View*, int, void*) { order.push_back(2); }, nullptr);
  view->AddTimerCallback(1, [](View*, int, void*) { order.push_back(0); }, nullptr);
  view->Animate(0, 3);
  // Frame 1 gives 0. Frame 2 then gives 2 before 1, the reverse of the order in which they were
  // added.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

// A refused loop returns its start frame, so the caller's frame number does not advance. Had the
// four calls run, they would have returned 42, 43, 43 and 45.
TEST_F(FramesTest, FrameLoopsAreRefusedInsideATimerCallback) {
  static std::vector<int> results;
  results.clear();
  view->AddTimerCallback(0, [](View* v, int, void*) {
    results = {v->Animate(40, 2), v->Simulate(41, 2), v->AnimateOne(42), v->FastAnimate(43, 2)};
  }, nullptr);
  view->Animate(0, 1);
  EXPECT_EQ(results, (std::vector<int>{40, 41, 42, 43}));
  const std::string text = ConsoleText();
  for (const char* name : {"View::Animate", "View::Simulate", "View::AnimateOne", "View::FastAnimate"}) {
    EXPECT_NE(text.find(std::string("Error: ") + name +
                        ": Not allowed to be called from inside a timer callback function."),
              std::string::npos)
        << name;
  }
  // A count left above zero would make later loops outside the callback be refused as well.
  EXPECT_EQ(view->inCallback, 0);
  EXPECT_EQ(view->Animate(1, 1), 2);  // allowed again once the callback is over
}

TEST_F(FramesTest, ACallbackThatReschedulesItselfForTheSameFrameDoesNotHoldTheFrame) {
  static int runs = 0;
  runs = 0;
  struct Self {
    static void Run(View* v, int frame, void*) {
      ++runs;
      // Asks for the frame that has just run, so the new request is already due. It has to wait
      // for the next frame, since serving it in the same pass would repeat without end.
      v->AddTimerCallback(frame, Run, nullptr);
    }
  };
  view->AddTimerCallback(0, Self::Run, nullptr);
  view->Animate(0, 3);
  EXPECT_EQ(runs, 3);  // once per frame
}

// FastAnimate originates and draws the objects but does not put them on the update list, so
// actions programmed for them later have no effect.
TEST_F(FramesTest, FastAnimateDrawsWithoutUpdatingAndLeavesObjectsOutOfTheUpdateList) {
  // An animated frame with nothing damaged leaves the copy clipped to the top-left corner;
  // what FastAnimate draws must reach the window all the same.
  view->Animate(0, 1);
  Box* boxes[3];
  for (int i = 0; i < 3; ++i) {
    boxes[i] = new Box(view.get(), 0.1 + 0.3 * i, 0.1, 0.1, 0.1, 1 + i);
    boxes[i]->Originate(0);
  }
  EXPECT_EQ(view->FastAnimate(0, 1), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(boxes[i]->IsOriginated());
    // Each box is drawn once, so one box's origination does not redraw the others.
    EXPECT_EQ(boxes[i]->box()->draws, 1);
    EXPECT_EQ(ShownAt(view->ToPixelX(0.15 + 0.3 * i), view->ToPixelY(0.15)), GetXColor(1 + i));
  }
  EXPECT_EQ(view->updateFirst, nullptr);
  Action move = Moves(3, 0.1, 0);
  boxes[0]->Program(1, &move);
  view->Animate(1, 5);
  // Five ordinary frames passed over the programmed move and x is still at its starting value.
  EXPECT_DOUBLE_EQ(boxes[0]->X(), 0.1);
  testing::internal::CaptureStdout();
  // The object counts as originated even though it is on no update list, so a second Originate
  // only prints the message.
  boxes[1]->Originate(9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Attempt to Originate AnimObject already Originated\n");
}

TEST_F(FramesTest, SetBackgroundRepaintsOnlyForANewColour) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  box->Originate(0);
  view->Animate(0, 1);
  const int draws = box->box()->draws;
  view->SetBackground("white");
  // The background is already white, so naming it again draws nothing.
  EXPECT_EQ(box->box()->draws, draws);
  view->SetBackground("yellow");
  EXPECT_EQ(view->GetBackground(), 1);
  // A new colour redraws the view at once, without waiting for a frame.
  EXPECT_EQ(box->box()->draws, draws + 1);
  EXPECT_EQ(ShownAt(view->ToPixelX(0.8), view->ToPixelY(0.8)), GetXColor(1));
}

TEST_F(FramesTest, AlterUpperRightRepaintsEverythingEachFrameAndKeepsTheScale) {
  Box* mover = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  Box* bystander = new Box(view.get(), 0.7, 0.7, 0.1, 0.1, 2);
  mover->Originate(0);
  bystander->Originate(0);
  view->Animate(0, 1);
  const double scaleX = view->scaleX, scaleY = view->scaleY;
  const int draws = bystander->box()->draws;
  const double steps[] = {0.1, 0.1, 0.1};
  Action alter("ALTER_UR", 3, steps, steps);
  mover->Program(1, &alter);
  view->Animate(1, 3);
  EXPECT_NEAR(view->urX, 1.3, 1e-12);
  EXPECT_NEAR(view->urY, 1.3, 1e-12);
  // The bystander has no action of its own; its three extra draws come from one full repaint in
  // each of the three frames.
  EXPECT_EQ(bystander->box()->draws, draws + 3);
  // The world window grew to 1.3 wide, yet both scale fields keep their earlier values exactly.
  EXPECT_EQ(view->scaleX, scaleX);
  EXPECT_EQ(view->scaleY, scaleY);
  // The picture shrank: the bystander's lower-left corner now maps further left.
  EXPECT_EQ(ShownAt(view->ToPixelX(0.75), view->ToPixelY(0.75)), GetXColor(2));
}

TEST_F(FramesTest, ResetReleasesObjectsAndRestartsTheClock) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  box->Originate(0);
  view->time = view->Animate(0, 4);
  // Moves the world window off its defaults, so that the checks for 0 and 1 below show a real
  // change.
  view->SetWorldWindow(-1, -1, 1, 1);
  view->Reset();
  EXPECT_EQ(view->time, 0);
  EXPECT_EQ(box->GetEntry(), nullptr);
  EXPECT_EQ(view->drawingFirst, nullptr);
  EXPECT_EQ(view->urX, 1.0);
  EXPECT_EQ(view->llX, 0.0);
  EXPECT_EQ(ShownAt(view->ToPixelX(0.15), view->ToPixelY(0.15)), GetXColor(0));
  delete box;  // released objects belong to the program now
}

TEST_F(FramesTest, OpeningAnOpenViewReleasesItsObjectsAndKeepsItsDrawingAreaSize) {
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  box->Originate(0);
  view->Animate(0, 2);
  const int width = view->pixelWidth, height = view->pixelHeight;
  // A size of 0 by 0 on a view that is already open keeps the present drawing area instead of
  // choosing a default size.
  EXPECT_EQ(view->Open("again", COORDS_FIXED, 0, 0), 1);
  EXPECT_EQ(view->pixelWidth, width);
  EXPECT_EQ(view->pixelHeight, height);
  // The world window is one unit wide, so the scale equals the width in pixels.
  EXPECT_DOUBLE_EQ(view->scaleX, width);
  EXPECT_EQ(box->GetEntry(), nullptr);
  EXPECT_EQ(view->drawingFirst, nullptr);
  EXPECT_EQ(view->updateFirst, nullptr);
  delete box;
}

TEST_F(FramesTest, DebugTraceNamesTheFrameSteps) {
  // Tracing starts before the box is created, because the constructor's own line is among those
  // expected.
  view->SetDebug(1);
  Box* box = new Box(view.get(), 0.1, 0.1, 0.1, 0.1, 3);
  box->Originate(0);
  Action move = Moves(1, 0.1, 0);
  box->Program(0, &move);
  view->Animate(0, 1);
  view->SetDebug(0);
  const std::string text = ConsoleText();
  // Each line is looked for on its own, so the order of the steps in the trace is not checked.
  for (const char* line :
       {"DEBUG: AnimObjectImpl::AnimObjectImpl vis=1  x=0.100000 y=0.100000",
        "DEBUG: AnimObject::Program at frame=0", "DEBUG: View::Animate start=0 for 1 frames",
        "DEBUG: View::UpdateAll 0", "DEBUG: AnimObject::Update time=0",
        "DEBUG: AnimObjectImpl::Trans  MOVE (0.100000, 0.000000)", "DEBUG: View::checkDrawAll",
        "DEBUG: View::animNextFrame"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
