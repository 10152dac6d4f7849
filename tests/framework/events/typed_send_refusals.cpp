// Sends the compiler must refuse, one per REFUSAL_CASE (0: the sends it must take). CTest builds
// each case on its own and checks the refusal names the rule that was broken.
#include <string>

#include "framework/events/algo_animator.h"

class Animator : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override { return 1; }
};

constexpr AlgoEvent<"dd"> VISIT{"VISIT"};
constexpr AlgoEvent<"fs"> AT{"AT"};

int sends(Animator& a) {
  int total = 0;
#if REFUSAL_CASE == 0
  const std::string label = "x";
  short small = 1;
  total += a.Send(VISIT, 1, small) + a.Send(VISIT, 'c', true);
  total += a.Send(AT, 1, "text") + a.Send(AT, 0.5f, label);
  total += a.Send("ANY", 42.7, 1, "by name: checked when sent");
#elif REFUSAL_CASE == 1  // the double 42.7 where an int is registered
  total += a.Send(VISIT, 42.7, 1);
#elif REFUSAL_CASE == 2  // a long may not fit an int
  long big = 1;
  total += a.Send(VISIT, big, 1);
#elif REFUSAL_CASE == 3  // too few values
  total += a.Send(VISIT, 1);
#elif REFUSAL_CASE == 4  // too many values
  total += a.Send(VISIT, 1, 2, 3);
#elif REFUSAL_CASE == 5  // a number where a string goes
  total += a.Send(AT, 0.5, 7);
#elif REFUSAL_CASE == 6  // a letter that is not a type
  constexpr AlgoEvent<"dx"> BAD{"BAD"};
  a.Register(BAD);
#elif REFUSAL_CASE == 7  // more than 16 values of one type
  constexpr AlgoEvent<"ddddddddddddddddd"> MANY{"MANY"};
  a.Register(MANY);
#elif REFUSAL_CASE == 8  // a value of no event type, even by name
  int n = 0;
  total += a.Send("ANY", &n);
#endif
  return total;
}
