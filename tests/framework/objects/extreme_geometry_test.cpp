// Every kind drawn and measured with geometry far outside any pixel range, or not finite:
// the conversions clamp, so drawing stays defined and ends (the sanitizer build checks it).
#include <gtest/gtest.h>

#include <limits>

#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/text.h"
#include "tests/framework/objects/objects_fixture.h"

namespace {

class ExtremeGeometryTest : public ObjectsTest {};

TEST_F(ExtremeGeometryTest, HugeAndNonFiniteValuesDrawWithoutUndefinedBehaviour) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {1e300, -1e300, inf, -inf, nan, 3e9}) {
    testing::internal::CaptureStderr();  // the negative and NaN sizes are warned about
    AnimObject* objects[] = {
        new Line(view.get(), 1, 0.5, 0.5, v, v, "black", 1.0, 0.0, 3),
        new Line(view.get(), 1, v, 0.5, 0.1, 0.1, "black", 0.0, 1.0, 3),
        new Circle(view.get(), 1, 0.5, 0.5, v, "black", 0.5),
        new Circle(view.get(), 1, v, v, 0.1, "black", 0.0),
        new Rectangle(view.get(), 1, 0.1, 0.1, v, v, "black", 1.0),
        new Rectangle(view.get(), 1, v, v, 0.1, 0.1, "black", 0.0),
        new Text(view.get(), 1, v, v, "black", nullptr, "far", 1),
    };
    testing::internal::GetCapturedStderr();
    view->clear();
    for (AnimObject* o : objects) {
      o->Draw();
      o->GetImpl()->Erase();
      o->Damage();
      o->Contains(0.5, 0.5);
    }
    // A filled rectangle reaching past every edge still covers the pixels it should.
    if (v == 1e300 || v == inf) {
      view->clear();
      objects[4]->Draw();
      EXPECT_EQ(Current().pixel(499, 0), kBlack) << v;
      EXPECT_EQ(Current().pixel(50, 360), kBlack) << v;
      EXPECT_EQ(Current().pixel(49, 360), kWhite) << v;
    }
  }
}

}  // namespace
