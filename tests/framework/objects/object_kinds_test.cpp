// The table of kinds: each row makes an object of its own kind, which draws where its footprint
// says, so that what the picture fuzz target makes from the table is every kind there is.
#include "framework/objects/object_kinds.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/core/anim_object.h"
#include "framework/graphics/colors.h"
#include "tests/framework/objects/objects_fixture.h"

namespace {

// Middling values: a shape of a fair size in black, a short text.
class MiddleValues final : public ExampleValues {
 public:
  double Fraction() override { return 0.5; }
  double Offset(double most) override { return most / 2; }
  int Choice(int) override { return 0; }
  const char* ColorName() override { return "black"; }
  const char* FontName() override { return nullptr; }
  const char* Words() override { return "Wavy jig"; }
};

class ObjectKindsTest : public ObjectsTest {};

TEST_F(ObjectKindsTest, EachRowMakesAnObjectOfItsKindThatDrawsWithinItsFootprint) {
  std::set<int> codes;
  for (const ObjectKind& kind : object_kinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_TRUE(codes.insert(kind.code).second) << "two rows with one code";
    MiddleValues values;
    AnimObject* object = kind.example(view.get(), 1, 0.3, 0.4, values);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), kind.code);
    // Drawn alone on a white picture, it blackens some pixels and none outside its footprint.
    view->clear();
    object->Draw();
    const platform::Surface& picture = *view->GetPixmap()->surface();
    const platform::PixelRect footprint = object->Footprint();
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) == GetXColor(0)) continue;
        ++(platform::rects_meet(footprint, {x, y, x + 1, y + 1}) ? inside : outside);
      }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    delete object;
  }
}

}  // namespace
