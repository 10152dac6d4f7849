// Algorithm events: registration checks, typed slot filling, every error line, and the view list.
#include "framework/events/algo_animator.h"
#include "tests/framework/events/recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/view.h"
#include "framework/shell/run_control.h"

namespace {

using events_test::capture;
using events_test::Recorder;

// Sends events to a recording subclass whose handler notes the event name and returns 7, so 7 from
// a send means it was dispatched and 0 that it was refused. Registration ties a name to a string
// of type letters, and a send reads its variable arguments by those letters into separate int,
// double and string slots, which keep their values until a later event overwrites them. Error
// lines are caught from standard output. The view tests use views that log each call, so the order
// in which the list is animated can be compared.
TEST(AlgoEvents, SlotsAreFilledPerTypeInSignatureOrder) {
  Recorder a;
  a.AlgoEvtRegister("VERTEX", "dff");
  a.AlgoEvtRegister("MIX", "sdfdsf");
  // A null signature and an empty one both register an event without parameters.
  a.AlgoEvtRegister("WAIT", nullptr);
  a.AlgoEvtRegister("END_COMP", "");

  EXPECT_EQ(a.SendAlgoEvt("VERTEX", 3, 0.25, 0.75), 7);
  EXPECT_STREQ(a.eventName, "VERTEX");
  EXPECT_EQ(a.intParams[0], 3);
  EXPECT_EQ(a.doubleParams[0], 0.25);
  EXPECT_EQ(a.doubleParams[1], 0.75);

  const char* first = "first";
  const char* second = "second";
  float promoted = 1.5f;  // floats arrive as doubles through the variable argument list
  // Each type counts its own slots: with "sdfdsf" the two strings go to string slots 0 and 1, 10
  // and 11 to int slots 0 and 1, and 1.5 and -2.0 to double slots 0 and 1. Values for f must be
  // floating-point here, since a variable argument list does not turn an int into a double.
  EXPECT_EQ(a.SendAlgoEvt("MIX", first, 10, promoted, 11, second, -2.0), 7);
  EXPECT_EQ(a.stringParams[0], first);  // the pointer itself, not a copy
  EXPECT_EQ(a.stringParams[1], second);
  EXPECT_EQ(a.intParams[0], 10);
  EXPECT_EQ(a.intParams[1], 11);
  EXPECT_EQ(a.doubleParams[0], 1.5);
  EXPECT_EQ(a.doubleParams[1], -2.0);

  // No values read for events without parameters: every slot keeps its contents.
  EXPECT_EQ(a.SendAlgoEvt("WAIT"), 7);
  EXPECT_EQ(a.SendAlgoEvt("END_COMP"), 7);
  EXPECT_EQ(a.intParams[1], 11);
  EXPECT_EQ(a.doubleParams[1], -2.0);
  EXPECT_EQ(a.stringParams[1], second);
  EXPECT_EQ(a.handled, (std::vector<std::string>{"VERTEX", "MIX", "WAIT", "END_COMP"}));
}

TEST(AlgoEvents, NamesAndRegistrations) {
  Recorder a;
  a.AlgoEvtRegister("", "d");  // the empty name is an ordinary name
  EXPECT_EQ(a.SendAlgoEvt("", 4), 7);
  EXPECT_EQ(a.intParams[0], 4);

  a.AlgoEvtRegister("STEP", "d");
  a.AlgoEvtRegister("STEP", "f");  // the newest definition governs
  EXPECT_EQ(a.SendAlgoEvt("STEP", 2.5), 7);
  EXPECT_EQ(a.doubleParams[0], 2.5);
  // The 4 left by the empty-named event is still there, which shows that the older "d" definition
  // was not used to read 2.5.
  EXPECT_EQ(a.intParams[0], 4);

  // Sixteen of one type are accepted.
  a.AlgoEvtRegister("SIXTEEN", "dddddddddddddddd");
  EXPECT_EQ(a.SendAlgoEvt("SIXTEEN", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), 7);
  EXPECT_EQ(a.intParams[15], 16);

  // Names longer than 31 characters are dispatched whole.
  const std::string long_name(80, 'N');
  a.AlgoEvtRegister(long_name.c_str(), nullptr);
  EXPECT_EQ(a.SendAlgoEvt(long_name.c_str()), 7);
  EXPECT_EQ(a.handled.back(), long_name);

  // The registry is newest first and keeps both definitions of a name.
  ASSERT_NE(a.events, nullptr);
  EXPECT_EQ(std::string(a.events->name), long_name);
  int steps = 0;
  // Each comparison adds 0 or 1. Registering STEP again adds a node in front and leaves the older
  // one linked, so the walk finds two.
  for (const AlgoEvtDef* d = a.events; d != nullptr; d = d->next) steps += std::string(d->name) == "STEP";
  EXPECT_EQ(steps, 2);
}

// Each action does its own registering on a fresh Recorder, so no case leans on another, and
// output is the whole text expected, line breaks included.
struct ErrorCase {
  const char* what;
  std::function<int(Recorder&)> action;  // returns what SendAlgoEvt returned (0 if none)
  std::string output;
};

TEST(AlgoEvents, EveryErrorIsOneFlushedLineAndNothingElseHappens) {
  const std::vector<ErrorCase> cases = {
      {"null registration name", [](Recorder& a) { a.AlgoEvtRegister(nullptr, "d"); return 0; },
       "ERROR (AlgoEvtRegister): Attempt to define algorithm event with empty name\n"},
      {"illegal letter, then the name is unknown",
       [](Recorder& a) {
         a.AlgoEvtRegister("BAD", "dxd");
         // The send after the refused registration shows that nothing of BAD was kept, hence two
         // lines.
         return a.SendAlgoEvt("BAD", 1, 2);
       },
       "ERROR (AlgoEvtRegister): Illegal parameter type x passed with event BAD\n"
       "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name BAD\n"},
      {"null send name", [](Recorder& a) { return a.SendAlgoEvt(nullptr); },
       "ERROR (SendAlgoEvt): Attempt to send message with empty algorithm event name\n"},
      {"names are case-sensitive",
       [](Recorder& a) {
         a.AlgoEvtRegister("INIT", "s");
         return a.SendAlgoEvt("Init", "t");
       },
       "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name Init\n"},
      {"17 integers",
       [](Recorder& a) {
         // Registering 17 letters of one type writes no line; the limit of 16 is enforced by the
         // send.
         a.AlgoEvtRegister("D17", "ddddddddddddddddd");
         return a.SendAlgoEvt("D17", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
       },
       "ERROR (SendAlgoEvt):  Too many integer parameters to event D17\n"},
      {"17 doubles",
       [](Recorder& a) {
         a.AlgoEvtRegister("F17", "fffffffffffffffff");
         return a.SendAlgoEvt("F17", 1., 2., 3., 4., 5., 6., 7., 8., 9., 10., 11., 12., 13., 14.,
                              15., 16., 17.);
       },
       "ERROR (SendAlgoEvt):  Too many double parameters to event F17\n"},
      {"17 strings",
       [](Recorder& a) {
         a.AlgoEvtRegister("S17", "sssssssssssssssss");
         const char* s = "x";
         return a.SendAlgoEvt("S17", s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s);
       },
       "ERROR (SendAlgoEvt):  Too many string parameters to event S17\n"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder a;
    // Starting at -1 makes the later check for 0 prove that the action ran and set it.
    int result = -1;
    // capture also closes a run of repeated lines, so a count from one case cannot turn up in the
    // output of the next.
    EXPECT_EQ(capture([&] { result = c.action(a); }), c.output);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(a.handled.empty());
  }
}

TEST(AlgoEvents, SlotsFilledBeforeTooManyKeepTheirValues) {
  Recorder a;
  a.AlgoEvtRegister("D17", "ddddddddddddddddd");
  // Slots are filled while the arguments are read, so the refusal at the 17th value does not undo
  // the first 16.
  capture([&] { a.SendAlgoEvt("D17", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17); });
  EXPECT_EQ(a.intParams[0], 1);
  EXPECT_EQ(a.intParams[15], 16);
  EXPECT_STREQ(a.eventName, "");  // not dispatched, so no name was set
}

// All views of a test write to one shared log, which shows the order between views as well as
// within one. The log is not owned and must outlive them.
class CountingView : public View {
 public:
  CountingView(std::vector<std::pair<int, int>>* log, int id) : log_(log), id_(id) {}
  int AnimateOne(int start) override {
    log_->push_back({id_, start});
    return start + 1;
  }

 private:
  std::vector<std::pair<int, int>>* log_;
  int id_;
};

TEST(AlgoViews, AddRemoveAndLockstepAnimation) {
  std::vector<std::pair<int, int>> log;
  CountingView v0(&log, 0), v1(&log, 1), v2(&log, 2), stranger(&log, 9);
  Recorder a;
  a.AddView(&v0);
  a.AddView(&v1);
  a.AddView(&v2);
  a.RemoveView(&stranger);  // absent: nothing changes
  EXPECT_EQ(a.numViews, 3);
  a.RemoveView(&v1);
  ASSERT_EQ(a.numViews, 2);
  EXPECT_EQ(a.views[0], &v0);
  EXPECT_EQ(a.views[1], &v2);

  // A frame count of zero or below calls no view and gives the start frame back.
  EXPECT_EQ(a.AnimateViews(5, 0), 5);
  EXPECT_EQ(a.AnimateViews(5, -3), 5);
  EXPECT_TRUE(log.empty());

  // The pause flag lives outside the animator and outlasts this test, so it is cleared for the run
  // and set back to 1 afterwards.
  run_control().paused = 0;
  EXPECT_EQ(a.AnimateViews(5, 2), 7);
  // Two frames from 5: both remaining views draw frame 5 before either draws 6, and the call
  // returns 7, the next frame to start from.
  EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{0, 5}, {2, 5}, {0, 6}, {2, 6}}));
  run_control().paused = 1;
}

TEST(AlgoViews, AFullListRefusesWithALine) {
  std::vector<std::pair<int, int>> log;
  // The animator holds plain pointers, so the views are declared before it and are destroyed after
  // it.
  std::vector<std::unique_ptr<CountingView>> views;
  Recorder a;
  // The loop makes one view more than the list takes: with a limit of 50, views 0 to 49 fill it
  // and view 50 is refused.
  for (int i = 0; i <= ALGO_MAX_VIEWS; ++i) views.push_back(std::make_unique<CountingView>(&log, i));
  for (int i = 0; i < ALGO_MAX_VIEWS; ++i) a.AddView(views[i].get());
  EXPECT_EQ(capture([&] { a.AddView(views.back().get()); }),
            "ERROR (AddView): Attempt to add more than 50 views; the view is not added\n");
  EXPECT_EQ(a.numViews, ALGO_MAX_VIEWS);
  EXPECT_EQ(a.views[ALGO_MAX_VIEWS - 1], views[ALGO_MAX_VIEWS - 1].get());
}

}  // namespace
