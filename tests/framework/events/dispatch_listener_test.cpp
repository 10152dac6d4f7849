// Dispatch listeners: each accepted event with its values in the signature's order, refused
// sends never, and listeners that come and go while an event is told.
#include "framework/events/event_watch.h"
#include "tests/framework/events/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::capture;
using events_test::Recorder;

std::vector<std::string> heard;

// "NAME/signature value value ...", strings in quotes, as a listener saw them.
void note(const DispatchedEvent& event) {
  std::string line = std::string(event.name) + "/" + event.signature;
  for (int i = 0; i < event.count; ++i) {
    const EventValue& v = event.values[i];
    line += ' ';
    if (v.letter == 'd') line += std::to_string(v.integer);
    if (v.letter == 'f') line += std::to_string(v.real);
    if (v.letter == 's') line += '"' + std::string(v.text) + '"';
  }
  heard.push_back(line);
}

void leave_at_once(const DispatchedEvent&) {
  heard.push_back("left");
  remove_dispatch_listener(leave_at_once);
}

class DispatchListeners : public testing::Test {
 protected:
  void SetUp() override { heard.clear(); }
  void TearDown() override {
    remove_dispatch_listener(note);
    remove_dispatch_listener(leave_at_once);
  }
};

TEST_F(DispatchListeners, HearAcceptedEventsWithTheirValuesInSignatureOrder) {
  Recorder a;
  a.AlgoEvtRegister("MIX", "sdfd");
  a.AlgoEvtRegister("WAIT", nullptr);
  add_dispatch_listener(note);
  add_dispatch_listener(note);  // once only
  EXPECT_EQ(a.SendAlgoEvt("MIX", "x", 3, 0.5, -4), 7);
  EXPECT_EQ(a.Send("MIX", "y", 5, 2, 6), 7);  // an int in an f slot arrives as a double
  EXPECT_EQ(a.SendAlgoEvt("WAIT"), 7);
  // Refused sends are no dispatches: an unknown name, values that do not fit.
  capture([&] {
    a.SendAlgoEvt("NOPE", 1);
    a.Send("MIX", 1, 2, 3, 4);
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"MIX/sdfd \"x\" 3 0.500000 -4", "MIX/sdfd \"y\" 5 2.000000 6",
                                             "WAIT/"}));
}

TEST_F(DispatchListeners, MayLeaveWhileTold) {
  Recorder a;
  a.AlgoEvtRegister("E", "d");
  EXPECT_FALSE(dispatch_listened());
  add_dispatch_listener(leave_at_once);
  add_dispatch_listener(note);
  a.SendAlgoEvt("E", 1);
  a.SendAlgoEvt("E", 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"left", "E/d 1", "E/d 2"}));
  remove_dispatch_listener(note);
  EXPECT_FALSE(dispatch_listened());
}

}  // namespace
