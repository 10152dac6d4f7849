// The safer forms beside the specified ones: Program, ProgramContinuous and StopContinuous with
// an Action by reference (temporaries included), and Locate and the transforms as values.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/values.h"
#include "framework/core/view.h"
#include "tests/framework/core/test_kind.h"

namespace {

std::vector<std::pair<double, double>> offsets(const Action& a) {
  std::vector<std::pair<double, double>> out;
  for (const Offset* o = a.first; o != nullptr; o = o->next) out.emplace_back(o->dx, o->dy);
  return out;
}

Action moves(std::vector<double> xs, std::vector<double> ys) {
  return Action("MOVE", static_cast<int>(xs.size()), xs.data(), ys.data());
}

TEST(ActionByReference, TemporariesAreProgrammedAndNamedContinuousActionsStop) {
  View view;
  Box* box = new Box(&view, 0, 0, 0.1, 0.1);
  box->Originate(0);
  view.OriginateDue(0);

  EXPECT_EQ(box->Program(0, Action("MOVE", Location(0, 0), Location(0.3, 0), 3)), 3);
  const Action blink = moves({0, 0}, {1, -1});
  EXPECT_EQ(box->ProgramContinuous(0, blink), 2);
  box->StopContinuous(3, blink);  // the same named Action: found by its address
  for (int t = 0; t <= 5; ++t) view.UpdateAll(t);
  EXPECT_DOUBLE_EQ(box->X(), 0.3);
  EXPECT_DOUBLE_EQ(box->Y(), 1);  // frames 0, 1, 2: +1, -1, +1; stopped from frame 3
}

TEST(ValueForms, EachEqualsItsMemberFormAndLeavesTheArgument) {
  const Action a = moves({1, 2, 0.5}, {0, -1, 3});
  const Action b = moves({0.25, 0.25, 0.25}, {1, 1, 1});
  const auto before = offsets(a);
  const auto same = [](const Action& value, Action* member) {
    EXPECT_STREQ(value.type, member->type);
    EXPECT_EQ(offsets(value), offsets(*member));
    delete member;
  };
  same(lumeq::CopyAs(a, "X"), a.CopyAs("X"));
  same(lumeq::Reverse(a), a.Reverse());
  same(lumeq::Smooth(a), a.Smooth());
  same(lumeq::Rotate(a, 30), a.Rotate(30));
  same(lumeq::Scale(a, 2, -1), a.Scale(2, -1));
  same(lumeq::AddToEach(a, 0.5, 0.5), a.AddToEach(0.5, 0.5));
  same(lumeq::Retime(a, 1.5), a.Retime(1.5));
  same(lumeq::Repeat(a, 3), a.Repeat(3));
  same(lumeq::Concatenate(a, b), a.Concatenate(b));
  same(lumeq::TrimFront(a, 2), a.TrimFront(2));
  same(lumeq::TrimBack(a, 2), a.TrimBack(2));
  same(lumeq::FitTo(a, Location(0, 0), Location(1, 1)), a.FitTo(Location(0, 0), Location(1, 1)));
  std::optional<Action> sum = lumeq::Combine(a, b);
  ASSERT_TRUE(sum.has_value());
  same(*sum, a.Combine(b));
  EXPECT_FALSE(lumeq::Combine(a, moves({1}, {1})).has_value());  // lengths differ

  // The padding forms pad a copy and hand it back.
  EXPECT_EQ(offsets(lumeq::PadFront(a, 2)).front(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(lumeq::PadFront(a, 2).Length(), 5);
  EXPECT_EQ(offsets(lumeq::PadBack(a, 1)).back(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(offsets(a), before);
}

TEST(ValueForms, LocateAnswersTheObjectsPartAndZeroOnceItIsDeleted) {
  View view;
  Box* box = new Box(&view, 0.25, 0.5, 0.5, 0.25);
  EXPECT_EQ(lumeq::Locate(*box, PART_CENTER), Location(0.5, 0.625));
  EXPECT_EQ(lumeq::Locate(*box, PART_NE), Location(0.75, 0.75));
  box->Originate(0);
  view.OriginateDue(0);
  box->Delete(1);
  view.UpdateAll(1);
  EXPECT_EQ(lumeq::Locate(*box, PART_CENTER), Location(0, 0));
  // A deleted object has left the view's lists, so the view no longer frees it.
  delete box;
}

}  // namespace
