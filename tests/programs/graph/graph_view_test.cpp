// The graph view through its animator: each event's frame budget, what the handlers create and
// schedule, and the events it must ignore (before INIT, vertices without a circle).
#include "programs/graph/graph_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/anim_object.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/view_window.h"
#include "framework/objects/anim_object_impl.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "programs/graph/graph_animator.h"
#include "programs/graph/graph_input.h"
#include "tests/support/running_run_control.h"

namespace {

// Owned by the test and deleted through its own type.
class TestAnimator final : public GraphAnimator {};

// Sends events to a fresh animator by name and then reads the view they changed. A handler has
// played its frames by the time the send returns, so the view's clock measures an event's cost.
class GraphViewTest : public ::testing::Test {
 public:
  void SetUp() override {
    run_control_test::run_frames_back_to_back();
    animator = std::make_unique<TestAnimator>();
    register_graph_events(*animator);
  }
  void TearDown() override {
    animator.reset();
    // The pausing test's hook refers to a local of its own body, so it must not stay set for the
    // next test.
    platform::headless::set_idle_hook(nullptr);
    platform::headless::reset();
  }

  // Sends the event and returns the frames it animated.
  template <typename... Values>
  int Frames(const char* name, Values... values) {
    // An event that is ignored must still be accepted with 1, so only the clock tells whether it
    // did anything.
    const int before = view().time;
    EXPECT_EQ(animator->SendAlgoEvt(name, values...), 1) << name;
    return view().time - before;
  }
  // Neighbours 0-1 and 1-2 each lie 0.4 apart along one axis, which is 40 cursor steps of 0.01.
  // The clock stands at 4 afterwards, and the cursor is still hidden at (0.1, 0.1).
  void OpenWithVertices() {
    Frames("INIT", "Test");
    Frames("VERTEX", 0, 0.2, 0.5);
    Frames("VERTEX", 1, 0.6, 0.5);
    Frames("VERTEX", 2, 0.6, 0.9);
  }
  GraphView& view() { return animator->view; }
  // Vertex v's circle sits at index v of the object table. The cast is unchecked, so v must
  // already have a circle.
  CircleImpl* Circle(int v) { return static_cast<CircleImpl*>(view().objects[v]->GetImpl()); }
  CircleImpl* Cursor() { return static_cast<CircleImpl*>(view().cursor->GetImpl()); }
  // Counts on the drawing list and not in the object table, where one line may be entered three
  // times or not at all.
  int Lines() {
    int n = 0;
    for (ViewEntry* e = view().drawingFirst; e != nullptr; e = e->next) n += e->object->GetKind() == KIND_LINE;
    return n;
  }

  std::unique_ptr<TestAnimator> animator;
};

// Travel frames depend on where the cursor was left, so the steps form one continuous run and
// cannot be reordered freely. A visit costs its travel plus 3 frames, a backtrack its travel plus
// 1, and travel of no distance still takes one frame.
TEST_F(GraphViewTest, EachEventAnimatesItsBudget) {
  // Vertices 0 (0.2, 0.5), 1 (0.6, 0.5) and 2 (0.6, 0.9); the cursor starts at (0.1, 0.1).
  struct Step {
    const char* what;
    int (*send)(GraphViewTest&);
    int frames;
  };
  using T = GraphViewTest;
  const Step steps[] = {
      {"INIT", [](T& t) { return t.Frames("INIT", "Test"); }, 1},
      {"VERTEX 0", [](T& t) { return t.Frames("VERTEX", 0, 0.2, 0.5); }, 1},
      {"VERTEX 1", [](T& t) { return t.Frames("VERTEX", 1, 0.6, 0.5); }, 1},
      {"VERTEX 2", [](T& t) { return t.Frames("VERTEX", 2, 0.6, 0.9); }, 1},
      {"EDGE 0 0 1", [](T& t) { return t.Frames("EDGE", 0, 0, 1); }, 1},
      {"EDGE 1 1 0 (from above to)", [](T& t) { return t.Frames("EDGE", 1, 1, 0); }, 0},
      {"EDGE 2 2 2 (diagonal)", [](T& t) { return t.Frames("EDGE", 2, 2, 2); }, 0},
      {"EDGE 3 2 1", [](T& t) { return t.Frames("EDGE", 3, 2, 1); }, 0},
      {"EDGE 4 1 2", [](T& t) { return t.Frames("EDGE", 4, 1, 2); }, 1},
      // sqrt(0.1^2 + 0.4^2) = 0.412: 41 whole steps and a remainder.
      {"VISIT 0 from the start", [](T& t) { return t.Frames("VISIT", 0, 1); }, 42 + 3},
      {"NEW_COMP 0", [](T& t) { return t.Frames("NEW_COMP", 0, 0); }, 2},
      {"VISIT 0 where the cursor is", [](T& t) { return t.Frames("VISIT", 0, 1); }, 1 + 3},
      {"VISIT 1, 0.4 away", [](T& t) { return t.Frames("VISIT", 1, 2); }, 40 + 3},
      {"BACKTRACK 0, 0.4 away", [](T& t) { return t.Frames("BACKTRACK", 0); }, 40 + 1},
      {"BACKTRACK 0 where the cursor is", [](T& t) { return t.Frames("BACKTRACK", 0); }, 1 + 1},
      {"DONE 1", [](T& t) { return t.Frames("DONE", 1); }, 1},
      {"END_COMP", [](T& t) { return t.Frames("END_COMP"); }, 1},
      {"WAIT", [](T& t) { return t.Frames("WAIT"); }, 0},
  };
  int total = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.send(*this), s.frames);
    total += s.frames;
  }
  // The budgets add up to 145, and the clock must agree, so no frames may slip in between events.
  EXPECT_EQ(view().time, total);
  // Only edges 0 (0 to 1) and 4 (1 to 2) run from a lower to a higher vertex; the other three add
  // no line.
  EXPECT_EQ(Lines(), 2);
}

// The cursor exists from INIT on but stays hidden until a component starts.
TEST_F(GraphViewTest, InitOpensAWhiteViewWithAHiddenGreenCursor) {
  EXPECT_EQ(Frames("INIT", "Depth First Search"), 1);
  ASSERT_EQ(view().open, 1);
  EXPECT_EQ(platform::window_text(view().window->window()), "GraphView: Depth First Search");
  EXPECT_EQ(view().coordMode, COORDS_FIXED);
  EXPECT_EQ(view().GetBackground(), load_color("white"));
  const platform::PixelRect outer = platform::window_rect(view().window->window());
  EXPECT_EQ(outer.left, default_view_rect.x);
  EXPECT_EQ(outer.width(), default_view_rect.width);
  EXPECT_EQ(outer.height(), default_view_rect.height);
  ASSERT_NE(view().cursor, nullptr);
  EXPECT_EQ(Cursor()->IsVisible(), 0);
  EXPECT_EQ(Cursor()->color, load_color("green"));
  EXPECT_EQ(Cursor()->fill, 1.0);
  EXPECT_EQ(Cursor()->radius, 0.015);
  EXPECT_EQ(Cursor()->x, 0.1);
  EXPECT_EQ(Cursor()->y, 0.1);
  EXPECT_TRUE(view().cursor->IsOriginated());

  // The view opens once: a second INIT changes nothing.
  AnimObject* cursor = view().cursor;
  EXPECT_EQ(Frames("INIT", "Again"), 0);
  // The same pointer shows that the cursor was kept, not replaced by an equal one.
  EXPECT_EQ(view().cursor, cursor);
  EXPECT_EQ(platform::window_text(view().window->window()), "GraphView: Depth First Search");
}

// The 11 characters of the prefix and 200 of the title make 211, which a short fixed buffer would
// cut.
TEST_F(GraphViewTest, ALongTitleIsKeptWhole) {
  const std::string title(200, 't');
  Frames("INIT", title.c_str());
  EXPECT_EQ(platform::window_text(view().window->window()), "GraphView: " + title);
}

TEST_F(GraphViewTest, VertexIsABlackRingAtItsLocation) {
  OpenWithVertices();
  CircleImpl* c = Circle(2);
  EXPECT_EQ(c->IsVisible(), 1);
  EXPECT_EQ(c->x, 0.6);
  EXPECT_EQ(c->y, 0.9);
  EXPECT_EQ(c->radius, 0.015);
  EXPECT_EQ(c->color, COLOR_BLACK);
  // Fill 0 leaves the circle open; this is what separates an unreached vertex from a finished one,
  // which is black too.
  EXPECT_EQ(c->fill, 0.0);
  EXPECT_TRUE(view().objects[2]->IsOriginated());
}

// The regions are the edge's number and the vertex pair in both directions, here 700 + 102 = 802
// and 700 + 201 = 901, so the line can be found from either end.
TEST_F(GraphViewTest, EdgeIsEnteredInAllThreeRegionsBelowBothCircles) {
  OpenWithVertices();
  Frames("EDGE", 7, 1, 2);
  AnimObject* line = view().objects[GRAPH_EDGE_NUMBER_BASE + 7];
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(view().objects[700 + 1 * 100 + 2], line);
  EXPECT_EQ(view().objects[700 + 2 * 100 + 1], line);
  const auto* impl = static_cast<const LineImpl*>(line->GetImpl());
  EXPECT_EQ(impl->x, 0.6);
  EXPECT_EQ(impl->y, 0.5);
  // The extent is a difference of two coordinates and may carry rounding, while the start point is
  // compared exactly.
  EXPECT_NEAR(impl->dx, 0.0, 1e-12);
  EXPECT_NEAR(impl->dy, 0.4, 1e-12);
  EXPECT_EQ(impl->color, COLOR_BLACK);
  EXPECT_EQ(impl->width, 0.0);
  EXPECT_EQ(impl->style, 1.0);
  EXPECT_EQ(impl->arrow, 0);
  // Both circles raised above the new line, which lies above everything older.
  const AnimObject* top = view().drawingFirst->object;
  const AnimObject* second = view().drawingFirst->next->object;
  // The list starts with the topmost object. Which of the two circles comes first is left open.
  EXPECT_TRUE((top == view().objects[1] && second == view().objects[2]) ||
              (top == view().objects[2] && second == view().objects[1]));
  EXPECT_EQ(view().drawingFirst->next->next->object, line);
}

TEST_F(GraphViewTest, VisitTurnsTheRingGrayTheFrameAfterTheCursorArrives) {
  OpenWithVertices();
  Frames("NEW_COMP", 0, 0);
  EXPECT_EQ(Cursor()->IsVisible(), 1);
  EXPECT_EQ(Cursor()->x, 0.2);
  EXPECT_EQ(Cursor()->y, 0.5);

  // Driven by hand, frame by frame: the one (0, 0) step, then the colour change.
  ASSERT_EQ(view().Visit(0), 4);
  // Visit only schedules its 4 frames; Animate plays the number asked for and returns the new
  // time, which has to be stored for the next call.
  view().time = view().Animate(view().time, 1);
  EXPECT_EQ(Circle(0)->color, COLOR_BLACK);
  EXPECT_EQ(Circle(0)->fill, 0.0);
  view().time = view().Animate(view().time, 1);
  EXPECT_EQ(Circle(0)->color, load_color("gray"));
  EXPECT_EQ(Circle(0)->fill, 1.0);
  // Plays out the remaining 2 of the 4 frames, so that the visit is over before DONE is sent.
  view().time = view().Animate(view().time, 2);

  Frames("DONE", 0);
  EXPECT_EQ(Circle(0)->color, COLOR_BLACK);
  // DONE changes only the colour back; the fill from the visit stays, which turns the ring into a
  // black disc.
  EXPECT_EQ(Circle(0)->fill, 1.0);
  Frames("END_COMP");
  EXPECT_EQ(Cursor()->IsVisible(), 0);
}

// The position is the sum of many small steps, hence the tolerance.
TEST_F(GraphViewTest, CursorTravelsToTheVertexCenter) {
  OpenWithVertices();
  Frames("VISIT", 1, 1);
  EXPECT_NEAR(Cursor()->x, 0.6, 1e-9);
  EXPECT_NEAR(Cursor()->y, 0.5, 1e-9);
  EXPECT_EQ(Cursor()->IsVisible(), 0);  // no NEW_COMP: it travels hidden
  // Goes from vertex 1 to 2 though no edge joins them: the event's vertex alone sets the target.
  Frames("BACKTRACK", 2);
  EXPECT_NEAR(Cursor()->x, 0.6, 1e-9);
  EXPECT_NEAR(Cursor()->y, 0.9, 1e-9);
}

TEST_F(GraphViewTest, EventsBeforeInitAreIgnored) {
  struct Case {
    const char* what;
    int (*send)(GraphViewTest&);
  };
  using T = GraphViewTest;
  const Case cases[] = {
      {"VERTEX", [](T& t) { return t.Frames("VERTEX", 0, 0.5, 0.5); }},
      {"EDGE", [](T& t) { return t.Frames("EDGE", 0, 0, 1); }},
      {"NEW_COMP", [](T& t) { return t.Frames("NEW_COMP", 0, 0); }},
      {"VISIT", [](T& t) { return t.Frames("VISIT", 0, 1); }},
      {"BACKTRACK", [](T& t) { return t.Frames("BACKTRACK", 0); }},
      {"DONE", [](T& t) { return t.Frames("DONE", 0); }},
      {"END_COMP", [](T& t) { return t.Frames("END_COMP"); }},
      {"WAIT", [](T& t) { return t.Frames("WAIT"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.send(*this), 0);
  }
  // Beyond taking no frames, the events must leave nothing behind: no open view, no table entry,
  // and nothing scheduled or drawn that a later INIT would bring to light.
  EXPECT_EQ(view().open, 0);
  EXPECT_EQ(view().objects[0], nullptr);
  EXPECT_EQ(view().pendingFirst, nullptr);
  EXPECT_EQ(view().drawingFirst, nullptr);
}

TEST_F(GraphViewTest, VerticesWithoutACircleAreIgnored) {
  OpenWithVertices();
  const int at = view().time;
  // Covers just below and just above the range 0..199, and the extremes. The smallest int is
  // written as a subtraction because 2147483648 does not fit an int.
  for (int v : {-1, 200, 100000, -2147483647 - 1}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Frames("VERTEX", v, 0.5, 0.5), 0);
    EXPECT_EQ(Frames("NEW_COMP", v, 0), 0);
    EXPECT_EQ(Frames("VISIT", v, 1), 0);
    EXPECT_EQ(Frames("BACKTRACK", v), 0);
    EXPECT_EQ(Frames("DONE", v), 0);
    EXPECT_EQ(Frames("EDGE", 0, 0, v), 0);
    // For each v, either this edge or the one before runs from lower to higher, so the order rule
    // alone cannot explain both zeros.
    EXPECT_EQ(Frames("EDGE", 0, v, 1), 0);
  }
  // Vertex 50 is in range but has no circle.
  EXPECT_EQ(Frames("VISIT", 50, 1), 0);
  EXPECT_EQ(Frames("EDGE", 0, 1, 50), 0);
  EXPECT_EQ(view().time, at);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Cursor()->IsVisible(), 0);
}

// The number and the pair are checked separately: an edge may miss one region and still be entered
// in the other.
TEST_F(GraphViewTest, EdgesBeyondTheTableAreDrawnWithoutBeingEntered) {
  OpenWithVertices();
  Frames("VERTEX", 150, 0.3, 0.3);
  Frames("VERTEX", 199, 0.7, 0.7);
  EXPECT_EQ(Frames("EDGE", 500, 0, 1), 1);    // edge numbers 0..499 are entered
  EXPECT_EQ(Frames("EDGE", -1, 0, 2), 1);
  EXPECT_EQ(Frames("EDGE", 9899, 1, 2), 1);
  // Unchecked, this pair would index 700 + 150 * 100 + 199 = 15899.
  EXPECT_EQ(Frames("EDGE", 3, 150, 199), 1);  // vertex pairs 0..99 are entered
  EXPECT_EQ(Lines(), 4);
  for (int k = 0; k < GRAPH_EDGE_NUMBER_SLOTS; ++k) {
    // Slot 3 belongs to the last edge, whose number is in range though its pair is not.
    if (k != 3) {
      EXPECT_EQ(view().objects[GRAPH_EDGE_NUMBER_BASE + k], nullptr) << k;
    }
  }
  // Edges 500 and 9899 have numbers out of range, yet their pairs are entered.
  EXPECT_NE(view().objects[700 + 0 * 100 + 1], nullptr);
  EXPECT_NE(view().objects[700 + 2 * 100 + 1], nullptr);
}

// The brackets are not counted: after two NEW_COMP events a single END_COMP hides the cursor.
TEST_F(GraphViewTest, StrayCompBracketsLeaveTheCursorAsTheyFindIt) {
  OpenWithVertices();
  EXPECT_EQ(Frames("END_COMP"), 1);  // no NEW_COMP before it
  EXPECT_EQ(Cursor()->IsVisible(), 0);
  EXPECT_EQ(Frames("NEW_COMP", 0, 0), 2);
  EXPECT_EQ(Frames("NEW_COMP", 1, 1), 2);  // a second one in a row
  EXPECT_EQ(Cursor()->IsVisible(), 1);
  EXPECT_EQ(Frames("END_COMP"), 1);
  EXPECT_EQ(Cursor()->IsVisible(), 0);
}

TEST_F(GraphViewTest, AnEventWithoutAHandlerPumpsOnceAndHoldsWhilePaused) {
  animator->AlgoEvtRegister("SOMETHING", "d");
  OpenWithVertices();
  const int at = view().time;
  // Set only after the opening events, which would otherwise be held with no hook yet to release
  // them.
  run_control().paused = 1;
  int idle = 0;
  platform::headless::set_idle_hook([&idle] {
    // Asks for a step exactly once, so an event that pumped twice would be held again with nothing
    // to let it go.
    if (++idle == 5) request_step();
  });
  EXPECT_EQ(Frames("SOMETHING", 3), 0);
  EXPECT_GE(idle, 5);  // held until the step
  EXPECT_EQ(view().time, at);
  EXPECT_EQ(run_control().step_requested, 0);  // the one pump took the step
}

}  // namespace
