// The typed constructors: each names its Action's type, so that a misspelt type cannot compile,
// and makes exactly what the string constructor with that type makes.
#include "framework/core/action.h"

namespace {

// Builds the two-number form of the typed constructors in two stages: an Action made from the type
// alone, then a single AddOffset of (dx, dy). The offset needs a named object to be added to, so
// those forms call this instead of returning one constructor expression.
Action one_step(const char* type, double dx, double dy) {
  Action action(type);
  action.AddOffset(dx, dy);
  return action;
}

}  // namespace

// The static type of the third argument picks the overload here and again in the string
// constructor: Move(a, b, 5.0) passes a double step, while Move(a, b, 5) takes the int overload
// below and passes 5 as a number of steps.
Action Action::Move(const Location& from, const Location& to, double step) { return Action("MOVE", from, to, step); }
Action Action::Move(const Location& from, const Location& to, int steps) { return Action("MOVE", from, to, steps); }
Action Action::Move(const Location& from, const Location& to, PathShape shape) {
  return Action("MOVE", from, to, shape);
}
Action Action::Move(PathShape shape) { return Action("MOVE", shape); }
// n is the only length passed, and it stands for both arrays, since the pointers carry none.
Action Action::Move(int n, const double* dx, const double* dy) { return Action("MOVE", n, dx, dy); }
// Integer arguments convert to double, so Move(3, 4) gives a path with the one added offset (3,
// 4).
Action Action::Move(double dx, double dy) { return one_step("MOVE", dx, dy); }

// The compiler checks the method's name but not the string inside it, so all six Resize forms must
// spell the type alike.
Action Action::Resize(const Location& from, const Location& to, double step) {
  return Action("RESIZE", from, to, step);
}
Action Action::Resize(const Location& from, const Location& to, int steps) { return Action("RESIZE", from, to, steps); }
Action Action::Resize(const Location& from, const Location& to, PathShape shape) {
  return Action("RESIZE", from, to, shape);
}
Action Action::Resize(PathShape shape) { return Action("RESIZE", shape); }
Action Action::Resize(int n, const double* dx, const double* dy) { return Action("RESIZE", n, dx, dy); }
Action Action::Resize(double dx, double dy) { return one_step("RESIZE", dx, dy); }

Action Action::Fill(const Location& from, const Location& to, double step) { return Action("FILL", from, to, step); }
Action Action::Fill(const Location& from, const Location& to, int steps) { return Action("FILL", from, to, steps); }
Action Action::Fill(const Location& from, const Location& to, PathShape shape) {
  return Action("FILL", from, to, shape);
}
Action Action::Fill(PathShape shape) { return Action("FILL", shape); }
Action Action::Fill(int n, const double* dx, const double* dy) { return Action("FILL", n, dx, dy); }
Action Action::Fill(double dx, double dy) { return one_step("FILL", dx, dy); }

// The type string has an underscore that the method name lacks; a new overload must pass
// "ALTER_LL" exactly.
Action Action::AlterLL(const Location& from, const Location& to, double step) {
  return Action("ALTER_LL", from, to, step);
}
Action Action::AlterLL(const Location& from, const Location& to, int steps) {
  return Action("ALTER_LL", from, to, steps);
}
Action Action::AlterLL(const Location& from, const Location& to, PathShape shape) {
  return Action("ALTER_LL", from, to, shape);
}
Action Action::AlterLL(PathShape shape) { return Action("ALTER_LL", shape); }
Action Action::AlterLL(int n, const double* dx, const double* dy) { return Action("ALTER_LL", n, dx, dy); }
Action Action::AlterLL(double dx, double dy) { return one_step("ALTER_LL", dx, dy); }

// Differs from the AlterLL group in the type string alone, so a change to the forwarding of one
// group usually belongs in both.
Action Action::AlterUR(const Location& from, const Location& to, double step) {
  return Action("ALTER_UR", from, to, step);
}
Action Action::AlterUR(const Location& from, const Location& to, int steps) {
  return Action("ALTER_UR", from, to, steps);
}
Action Action::AlterUR(const Location& from, const Location& to, PathShape shape) {
  return Action("ALTER_UR", from, to, shape);
}
Action Action::AlterUR(PathShape shape) { return Action("ALTER_UR", shape); }
Action Action::AlterUR(int n, const double* dx, const double* dy) { return Action("ALTER_UR", n, dx, dy); }
Action Action::AlterUR(double dx, double dy) { return one_step("ALTER_UR", dx, dy); }

// Color and Alter pass the same argument types and so reach the same constructor; only the type
// string tells them apart.
Action Action::Color(const char* name) { return Action("COLOR", name); }
Action Action::Alter(const char* text) { return Action("ALTER", text); }
Action Action::Vis(int toggles) { return Action("VIS", toggles); }
// The literal 1 is an int, so Raise and Lower go through the same constructor as Vis and Delay,
// with a fixed count in place of the caller's.
Action Action::Raise() { return Action("RAISE", 1); }
Action Action::Lower() { return Action("LOWER", 1); }
Action Action::Delay(int frames) { return Action("DELAY", frames); }
