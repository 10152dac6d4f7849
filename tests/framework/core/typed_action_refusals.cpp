// Typed Actions the compiler must refuse, one per REFUSAL_CASE (0: the ones it must take). CTest
// compiles each case on its own and checks that the compiler names what is wrong.
#include "framework/core/action.h"

int lengths() {
  const Location from(0, 0), to(1, 1);
  int total = 0;
#if REFUSAL_CASE == 0
  total += lumeq::Action::Move(from, to, 0.01).Length() + Action::Move(from, to, 20).Length();
  total += Action::Color("red").Length() + Action::Delay(3).Length() + Action::Vis().Length();
#elif REFUSAL_CASE == 1  // a misspelt type is no constructor at all
  total += Action::Colour("red").Length();
#elif REFUSAL_CASE == 2  // a colour is a name, not a number
  total += Action::Color(3).Length();
#elif REFUSAL_CASE == 3  // frames are whole
  total += Action::Delay(0.5).Length();
#elif REFUSAL_CASE == 4  // a step is a number, not a text
  total += Action::Move(from, to, "fast").Length();
#elif REFUSAL_CASE == 5  // no null colour name
  total += Action::Color(nullptr).Length();
#endif
  return total;
}
