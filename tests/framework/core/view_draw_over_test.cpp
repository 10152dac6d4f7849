// Drawing a frame over the picture without a clear: taken exactly on the frames whose changes
// are objects appearing, raised or repainted over their own pixels, by kinds that paint
// opaquely; every frame, taken or not, equals a full redraw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/text.h"
#include "framework/core/repaint_planner.h"
#include "tests/framework/core/view_test_support.h"
#include "tests/support/exact_picture.h"
#include "tests/support/picture_difference.h"

namespace {

// Bottom to top: a hatched rectangle, an outlined circle crossed by a wide dashed line with an
// arrowhead, a solid circle under a text (both clear of the line), and a circle that starts
// hidden. The cases' lambdas reach the fixture through a reference, hence public.
class DrawOverTest : public ViewTest {
 public:
  void SetUp() override {
    ViewTest::SetUp();
    view->SetBackground("white");
    hatched = Add(new Rectangle(view.get(), 1, 0.1, 0.1, 0.4, 0.3, "blue", 0.5));
    ring = Add(new Circle(view.get(), 1, 0.3, 0.3, 0.12, "black", 0.0));
    line = Add(new Line(view.get(), 1, 0.05, 0.05, 0.8, 0.7, "red", 1.0, 0.5, 1));
    labelled = Add(new Circle(view.get(), 1, 0.88, 0.9, 0.05, "green", 1.0));
    label = Add(new Text(view.get(), 1, 0.88, 0.9, "black", nullptr, "Wavy jig", 1));
    hidden = Add(new Circle(view.get(), 0, 0.2, 0.75, 0.1, "orange", 0.25));
    view->time = view->Animate(0, 1);
  }

  void TearDown() override {
    // A deleted object has left the view; its handle is the program's to destroy.
    for (AnimObject* object : added) {
      if (object->GetImpl() == nullptr && object->GetEntry() == nullptr) delete object;
    }
    added.clear();
    ViewTest::TearDown();
  }

  View* TheView() const { return view.get(); }

  AnimObject* Add(AnimObject* object) {
    object->Originate(0);
    added.push_back(object);
    return object;
  }

  // Runs the next frame; whether it was drawn over. The picture must be a full redraw's.
  bool NextFrameDrawnOver() {
    const int before = view->Planner().DrawnOverFrames();
    view->time = view->Animate(view->time, 1);
    EXPECT_EQ(picture::difference(*view->GetPixmap()->surface(), exact_picture::full_redraw(*view)).pixels, 0);
    return view->Planner().DrawnOverFrames() == before + 1;
  }

  void Program(AnimObject* object, const Action& action) { object->Program(view->time, &action); }

  AnimObject* hatched = nullptr;
  AnimObject* ring = nullptr;
  AnimObject* line = nullptr;
  AnimObject* labelled = nullptr;
  AnimObject* label = nullptr;
  AnimObject* hidden = nullptr;
  std::vector<AnimObject*> added;
};

struct Case {
  const char* what;
  std::function<void(DrawOverTest&)> changes;
  bool drawnOver;
};

// FILL offsets.
constexpr double solid[] = {1.0}, none[] = {-1.0}, half[] = {-0.25}, thinner[] = {-0.9}, zero[] = {0.0},
                 dotted[] = {-0.5};

TEST_F(DrawOverTest, TakenOnlyWhereEveryChangeIsDrawnOverItsOwnPixels) {
  const std::vector<Case> cases = {
      {"a line appears on top",
       [](DrawOverTest& t) { t.Add(new Line(t.TheView(), 1, 0.9, 0.1, -0.8, 0.6, "maroon", 0.5, 0.0, 3))->Originate(t.TheView()->time); },
       true},
      {"a rectangle and a circle appear at once",
       [](DrawOverTest& t) {
         t.Add(new Rectangle(t.TheView(), 1, 0.6, 0.6, 0.2, 0.1, "gray", 0.3))->Originate(t.TheView()->time);
         t.Add(new Circle(t.TheView(), 1, 0.65, 0.6, 0.1, "yellow", 0.0))->Originate(t.TheView()->time);
       },
       true},
      {"a circle under a line is raised", [](DrawOverTest& t) { t.Program(t.ring, Action("RAISE", 1)); }, true},
      {"a line is recoloured", [](DrawOverTest& t) { t.Program(t.line, Action("COLOR", "green")); }, true},
      {"a ring becomes a solid gray disc",
       [](DrawOverTest& t) {
         t.Program(t.ring, Action("COLOR", "gray"));
         t.Program(t.ring, Action("FILL", 1, solid, solid));
       },
       true},
      {"a hatched rectangle changes its hatch", [](DrawOverTest& t) { t.Program(t.hatched, Action("FILL", 1, half, half)); }, true},
      {"a line's fill changes but not its pen", [](DrawOverTest& t) { t.Program(t.line, Action("FILL", 1, half, zero)); }, true},
      {"a hidden circle is shown", [](DrawOverTest& t) { t.Program(t.hidden, Action("VIS", 1)); }, true},
      {"a circle is resized by nothing", [](DrawOverTest& t) { t.Program(t.ring, Action("RESIZE", 1, zero, zero)); }, true},
      {"a text appears",
       [](DrawOverTest& t) { t.Add(new Text(t.TheView(), 1, 0.3, 0.8, "red", nullptr, "t = 48", 0))->Originate(t.TheView()->time); },
       false},
      {"a circle under a text is recoloured", [](DrawOverTest& t) { t.Program(t.labelled, Action("COLOR", "red")); }, false},
      {"a circle moves", [](DrawOverTest& t) { t.Program(t.ring, Moves(1, 0.01, 0.0)); }, false},
      {"a line is lowered", [](DrawOverTest& t) { t.Program(t.line, Action("LOWER", 1)); }, false},
      {"a solid disc becomes a ring", [](DrawOverTest& t) { t.Program(t.labelled, Action("FILL", 1, none, none)); }, false},
      {"a line gets a thinner pen", [](DrawOverTest& t) { t.Program(t.line, Action("FILL", 1, thinner, zero)); }, false},
      {"a line's dashes become dots", [](DrawOverTest& t) { t.Program(t.line, Action("FILL", 1, zero, dotted)); }, false},
      {"a hidden circle moves", [](DrawOverTest& t) { t.Program(t.hidden, Moves(1, 0.01, 0.0)); }, false},
      {"a circle is hidden", [](DrawOverTest& t) { t.Program(t.ring, Action("VIS", 1)); }, false},
      {"a circle appears while another moves",
       [](DrawOverTest& t) {
         t.Add(new Circle(t.TheView(), 1, 0.5, 0.5, 0.1, "yellow", 0.0))->Originate(t.TheView()->time);
         t.Program(t.ring, Moves(1, 0.01, 0.0));
       },
       false},
      {"a circle is deleted", [](DrawOverTest& t) { t.ring->Delete(t.TheView()->time); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.changes(*this);
    EXPECT_EQ(NextFrameDrawnOver(), c.drawnOver);
  }
}

TEST_F(DrawOverTest, ADrawnOverFrameLeavesThePixelsAroundTheNewObjectAsTheyWere) {
  // A mark the view does not know of, inside the region a new line damages but off the line:
  // a frame that cleared its region would wipe it.
  const int x = view->ToPixelX(0.85), y = view->ToPixelY(0.15);
  view->GetPixmap()->surface()->set_pixel(x, y, platform::rgb(1, 2, 3));
  Add(new Line(view.get(), 1, 0.95, 0.1, -0.9, 0.8, "black", 0.0, 1.0, 0))->Originate(view->time);
  const int before = view->Planner().DrawnOverFrames();
  view->time = view->Animate(view->time, 1);
  EXPECT_EQ(view->Planner().DrawnOverFrames(), before + 1);
  EXPECT_EQ(PixmapAt(x, y), platform::rgb(1, 2, 3));
}

}  // namespace
