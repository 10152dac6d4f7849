// The typed constructors make what the string constructors of their type make: the same type
// name, which the kinds of object compare with strcmp, and the same offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/action.h"

namespace {

// Copies the action's linked offsets into a vector in list order, so one comparison covers their
// number, order and values; an action with no offsets gives an empty vector.
std::vector<std::pair<double, double>> offsets_of(const Action& a) {
  std::vector<std::pair<double, double>> out;
  for (const Offset* o = a.first; o != nullptr; o = o->next) out.emplace_back(o->dx, o->dy);
  return out;
}

TEST(TypedActions, EachIsTheStringFormOfItsType) {
  const Location from(0.1, 0.2), to(0.7, 0.5);
  const double dx[] = {0.1, -0.2, 0.3}, dy[] = {0.0, 0.5, -1.0};
  // Must be complete before the table below, which takes a copy of it.
  Action one_step("RESIZE");
  one_step.AddOffset(0.25, -0.5);
  // The type of the last argument picks the overload: the double 0.03 is a step size, the int 7 a
  // number of steps, so writing 7.0 would test another constructor.
  const struct {
    const char* what;
    Action typed, string_form;
  } cases[] = {
      {"Move by step", lumeq::Action::Move(from, to, 0.03), Action("MOVE", from, to, 0.03)},
      {"Move in n steps", Action::Move(from, to, 7), Action("MOVE", from, to, 7)},
      {"Move along an arc", Action::Move(from, to, PATH_CLOCKWISE), Action("MOVE", from, to, PATH_CLOCKWISE)},
      {"Move by a template", Action::Move(PATH_COUNTERCLOCKWISE), Action("MOVE", PATH_COUNTERCLOCKWISE)},
      {"Move from arrays", Action::Move(3, dx, dy), Action("MOVE", 3, dx, dy)},
      {"Resize one step", Action::Resize(0.25, -0.5), one_step},
      {"Resize by step", Action::Resize(from, to, 0.1), Action("RESIZE", from, to, 0.1)},
      {"Fill from arrays", Action::Fill(3, dx, dx), Action("FILL", 3, dx, dx)},
      {"Fill in n steps", Action::Fill(from, to, 4), Action("FILL", from, to, 4)},
      {"AlterLL", Action::AlterLL(from, to, 5), Action("ALTER_LL", from, to, 5)},
      {"AlterUR", Action::AlterUR(PATH_STRAIGHT), Action("ALTER_UR", PATH_STRAIGHT)},
      {"Color", Action::Color("orange"), Action("COLOR", "orange")},
      {"Color by value", Action::Color("#12ab34"), Action("COLOR", "#12ab34")},
      {"Alter", Action::Alter("a new text"), Action("ALTER", "a new text")},
      {"Vis", Action::Vis(), Action("VIS", 1)},
      {"Vis twice", Action::Vis(2), Action("VIS", 2)},
      {"Raise", Action::Raise(), Action("RAISE", 1)},
      {"Lower", Action::Lower(), Action("LOWER", 1)},
      {"Delay", Action::Delay(12), Action("DELAY", 12)},
  };
  for (const auto& c : cases) {
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(c.typed.type, c.string_form.type) << c.what;
    EXPECT_EQ(c.typed.Length(), c.string_form.Length()) << c.what;
    // Doubles are compared exactly, without tolerance, so both forms must arrive at the same
    // rounded values.
    EXPECT_EQ(offsets_of(c.typed), offsets_of(c.string_form)) << c.what;
  }
}

// Checks against literal numbers instead of a string form, so an error shared by both forms would
// still show here.
TEST(TypedActions, ASingleStepIsOneOffsetOfThatStep) {
  for (const Action& a : {Action::Move(0.5, -0.25), Action::Fill(0.5, -0.25), Action::AlterUR(0.5, -0.25)}) {
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(offsets_of(a), (std::vector<std::pair<double, double>>{{0.5, -0.25}})) << a.type;
  }
}

}  // namespace
