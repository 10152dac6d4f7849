// Type-checked sends: typed events and sends by name fill the slots as SendAlgoEvt does, refuse
// values that do not fit the registered signature with one error line, and repeated error lines
// are counted instead of written again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/events/algo_animator.h"
#include "tests/framework/events/recorder.h"

namespace {

using events_test::capture;
using events_test::Recorder;

// Sends events through a Recorder, whose handler notes the name and returns 7, so a result of 7
// means dispatched and 0 means refused. Values are checked by reading the animator's slots after a
// send; slots keep their contents from one send to the next, so the order of sends within a test
// matters. Refusals run inside capture, which also closes any run of repeated error lines, so one
// captured piece does not add to the count of the next.
constexpr AlgoEvent<"dff"> VERTEX{"VERTEX"};
constexpr AlgoEvent<"sd"> LABEL{"LABEL"};
constexpr AlgoEvent<""> WAIT{"WAIT"};

// Each type has its own slots, counted from 0: for "dff" the values 3, 0.25 and 2 land in
// intParams[0], doubleParams[0] and doubleParams[1].
TEST(TypedSend, TypedEventsFillTheSlotsInSignatureOrder) {
  Recorder a;
  a.Register(VERTEX);
  a.Register(LABEL);
  a.Register(WAIT);
  // Stops the test before the next line would dereference a null list head.
  ASSERT_NE(a.events, nullptr);
  EXPECT_STREQ(a.events->signature, "");  // the newest: WAIT

  short vertex = 3;
  EXPECT_EQ(a.Send(VERTEX, vertex, 0.25f, 2), 7);  // a float and an int fill f slots exactly
  EXPECT_EQ(a.intParams[0], 3);
  EXPECT_EQ(a.doubleParams[0], 0.25);
  EXPECT_EQ(a.doubleParams[1], 2.0);

  // The slot will point into this string, so it has to outlive the checks; a temporary would be
  // gone by the time the slot is read.
  const std::string name = "bar";
  EXPECT_EQ(a.Send(LABEL, name, 'x'), 7);
  EXPECT_EQ(a.stringParams[0], name.c_str());  // the text itself, not a copy
  EXPECT_EQ(a.intParams[0], 'x');
  // The -1 stays in intParams[0] and is what the check after the WAIT send looks for.
  EXPECT_EQ(a.Send(LABEL, "literal", -1), 7);
  EXPECT_STREQ(a.stringParams[0], "literal");

  EXPECT_EQ(a.Send(WAIT), 7);
  EXPECT_EQ(a.intParams[0], -1);  // no values: every slot keeps its contents
  EXPECT_EQ(a.handled, (std::vector<std::string>{"VERTEX", "LABEL", "LABEL", "WAIT"}));
}

TEST(TypedSend, SendsByNameAreCheckedWhenSent) {
  Recorder a;
  a.AlgoEvtRegister("VISIT", "dd");
  a.AlgoEvtRegister("AT", "f");
  // A null signature counts as an empty one: the refusal below quotes it as "" and takes 0 values.
  a.AlgoEvtRegister("WAIT", nullptr);
  EXPECT_EQ(a.Send("VISIT", 4, 5), 7);
  EXPECT_EQ(a.Send("AT", 1), 7);
  EXPECT_EQ(a.doubleParams[0], 1.0);
  EXPECT_EQ(a.Send("WAIT"), 7);

  // The send is kept as a function so that it runs later, inside capture, where its output can be
  // caught.
  struct Refusal {
    const char* what;
    std::function<int()> send;
    std::string line;
  };
  // The number of values is checked as well as each type, and names are matched by case, so
  // "Visit" is not VISIT. The message says "1 value" but "2 values".
  const std::vector<Refusal> refusals = {
      {"a double for an int", [&] { return a.Send("VISIT", 42.7, 5); },
       "ERROR (SendAlgoEvt): Attempt to send message with a double as value 1 to event VISIT, "
       "whose signature \"dd\" takes an int there\n"},
      {"a string for a double", [&] { return a.Send("AT", "0.5"); },
       "ERROR (SendAlgoEvt): Attempt to send message with a string as value 1 to event AT, "
       "whose signature \"f\" takes a double there\n"},
      {"too few values", [&] { return a.Send("VISIT", 4); },
       "ERROR (SendAlgoEvt): Attempt to send message with 1 value to event VISIT, whose "
       "signature \"dd\" takes 2\n"},
      {"values for an event without any", [&] { return a.Send("WAIT", 1, 2); },
       "ERROR (SendAlgoEvt): Attempt to send message with 2 values to event WAIT, whose "
       "signature \"\" takes 0\n"},
      {"an unregistered name: the line SendAlgoEvt writes", [&] { return a.Send("Visit", 4, 5); },
       "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name Visit\n"},
      {"a null name", [&] { return a.Send(nullptr); },
       "ERROR (SendAlgoEvt): Attempt to send message with empty algorithm event name\n"},
      // A typed event whose name was registered with another signature is checked too.
      {"a typed event against another registration", [&] { return a.Send(AlgoEvent<"f">{"VISIT"}, 0.5); },
       "ERROR (SendAlgoEvt): Attempt to send message with 1 value to event VISIT, whose "
       "signature \"dd\" takes 2\n"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // The accepted sends above have left their names here, which would hide whether this one was
    // dispatched.
    a.handled.clear();
    // No send in the table passes 99, so an overwritten slot shows.
    a.intParams[0] = 99;
    // Neither 0 nor 7, so a result that was never assigned cannot pass for a refusal.
    int result = -1;
    EXPECT_EQ(capture([&] { result = r.send(); }), r.line);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(a.handled.empty());
    EXPECT_EQ(a.intParams[0], 99);  // refused before any slot is filled
  }
}

// Seventeen values match the seventeen letters, so the signature check passes and the send fails
// only when the int slots run out. Unlike the refusals above, this one comes after sixteen slots
// have been filled.
TEST(TypedSend, SeventeenOfOneTypeFillSixteenAndRefuseAsSendAlgoEvtDoes) {
  Recorder a;
  a.AlgoEvtRegister("D17", "ddddddddddddddddd");
  EXPECT_EQ(capture([&] { a.Send("D17", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17); }),
            "ERROR (SendAlgoEvt):  Too many integer parameters to event D17\n");
  EXPECT_EQ(a.intParams[15], 16);
  EXPECT_TRUE(a.handled.empty());
}

// The first 100 lines of a run are written in full and the rest only counted: 250 refusals leave
// 150 over, announced at 10 and at 100 and then totalled. With 100 or fewer nothing is left over,
// so no count is written.
TEST(ErrorRepeats, EveryLineIsWrittenUpToTheBoundAndOnlyAFloodPastItIsCounted) {
  const std::string wait = "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name WAIT\n";
  const std::string other = "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name OTHER\n";
  const struct {
    int refusals;
    int lines_written;
    const char* counts;  // what follows the written lines, before the next other line
  } cases[] = {
      {1, 1, ""},
      {2, 2, ""},
      {10, 10, ""},
      {50, 50, ""},
      {100, 100, ""},
      {101, 100, "ERROR (repeated): the line above came 1 more time in all\n"},
      {250, 100,
       "ERROR (repeated): the line above came 10 more times so far\n"
       "ERROR (repeated): the line above came 100 more times so far\n"
       "ERROR (repeated): the line above came 150 more times in all\n"},
  };
  static_assert(ALGO_ERROR_LINES_IN_A_ROW == 100, "the table is written for this bound");
  for (const auto& c : cases) {
    Recorder a;
    a.AlgoEvtRegister("GOOD", nullptr);
    const std::string out = capture([&] {
      for (int i = 0; i < c.refusals; ++i) {
        a.SendAlgoEvt("WAIT");
        a.SendAlgoEvt("GOOD");  // dispatched events between the refusals do not end the run
      }
      // A different line ends the run, so the total has to come out before the first OTHER. The
      // two OTHER lines are a new run well within the bound and are both written.
      a.SendAlgoEvt("OTHER");
      a.SendAlgoEvt("OTHER");
    });
    std::string expected;
    for (int i = 0; i < c.lines_written; ++i) expected += wait;
    expected += c.counts;
    expected += other + other;
    EXPECT_EQ(out, expected) << c.refusals << " refusals";
    // Only GOOD reaches the handler, once per pass; the refused names do not.
    EXPECT_EQ(a.handled.size(), static_cast<std::size_t>(c.refusals));
  }
}

}  // namespace
