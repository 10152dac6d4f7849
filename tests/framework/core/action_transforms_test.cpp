// Action transforms: timing, shape and length changes, and joining Actions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/action.h"

namespace {

// Plain dx/dy pair, so that a test can write offsets as brace lists. make turns such a list into
// an Action, steps_of reads an Action back into one, and expect_steps compares the two.
struct Step {
  double dx;
  double dy;
};

// Offsets go in list order. An empty list gives an Action with no offsets, which the empty-input
// cases rely on.
Action make(const char* type, const std::vector<Step>& steps) {
  Action a(type);
  for (const Step& s : steps) a.AddOffset(s.dx, s.dy);
  return a;
}

std::vector<Step> steps_of(const Action& a) {
  std::vector<Step> out;
  for (const Offset* o = a.first; o != nullptr; o = o->next) out.push_back({o->dx, o->dy});
  return out;
}

// A tol of 0 demands exact equality. The ASSERT lines return from this helper only, so after a
// failure here the calling test carries on.
void expect_steps(const Action* a, const char* type, const std::vector<Step>& want, double tol = 1e-12) {
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->type, type);
  // Forward and backward links must agree with the count.
  int back = 0;
  for (const Offset* o = a->last; o != nullptr; o = o->prev) ++back;
  EXPECT_EQ(back, a->count);
  const std::vector<Step> got = steps_of(*a);
  EXPECT_EQ(static_cast<int>(got.size()), a->count);
  // The loop below indexes both vectors by want.size(), so a length mismatch has to stop here.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].dx, want[i].dx, tol) << "offset " << i;
    EXPECT_NEAR(got[i].dy, want[i].dy, tol) << "offset " << i;
  }
}

using Owned = std::unique_ptr<Action>;

}  // namespace

TEST(ActionTransforms, LeaveTheReceiverUnchanged) {
  const Action receiver = make("MOVE", {{1, 2}, {3, 4}, {5, 6}});
  const Action other = make("MOVE", {{1, 1}, {1, 1}, {1, 1}});
  // Lambdas give calls with different arguments one signature. Concatenate and Combine need a
  // second Action; it has three offsets like the receiver, because Combine returns null when the
  // lengths differ.
  const std::vector<std::function<Action*(const Action&)>> ops = {
      [](const Action& a) { return a.CopyAs("RESIZE"); },
      [](const Action& a) { return a.Reverse(); },
      [](const Action& a) { return a.Smooth(); },
      [](const Action& a) { return a.Rotate(45); },
      [](const Action& a) { return a.Scale(2, 3); },
      [](const Action& a) { return a.AddToEach(1, 1); },
      [](const Action& a) { return a.Retime(2.5); },
      [](const Action& a) { return a.Repeat(3); },
      [&](const Action& a) { return a.Concatenate(other); },
      [&](const Action& a) { return a.Combine(other); },
      [](const Action& a) { return a.TrimFront(2); },
      [](const Action& a) { return a.TrimBack(2); },
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    Owned result(ops[i](receiver));
    ASSERT_NE(result, nullptr) << i;
    EXPECT_NE(result->first, receiver.first) << i;  // never shares a node
    // Checked after each operation with zero tolerance, so the index in the trace points at the
    // first one that altered the receiver.
    expect_steps(&receiver, "MOVE", {{1, 2}, {3, 4}, {5, 6}}, 0);
  }
}

TEST(ActionTransforms, ReverseScaleAddToEachAndCopyAs) {
  const Action a = make("MOVE", {{1, 2}, {3, 4}});
  // Reversing flips both the order and the signs, so playing the result after the original leads
  // back to the start. The temporary Owned lives until the end of the full expression, which keeps
  // get() valid during the call.
  expect_steps(Owned(a.Reverse()).get(), "MOVE", {{-3, -4}, {-1, -2}});
  expect_steps(Owned(a.Scale(2, -0.5)).get(), "MOVE", {{2, -1}, {6, -2}});
  expect_steps(Owned(a.AddToEach(0.5, -1)).get(), "MOVE", {{1.5, 1}, {3.5, 3}});
  expect_steps(Owned(a.CopyAs("ALTER_LL")).get(), "ALTER_LL", {{1, 2}, {3, 4}});
  const std::string longType(40, 'R');
  // Type names are cut to 31 characters: 40 go in and the first 31 come back.
  EXPECT_EQ(std::string(Owned(a.CopyAs(longType.c_str()))->type), longType.substr(0, 31));
  expect_steps(Owned(make("MOVE", {}).Reverse()).get(), "MOVE", {});
}

TEST(ActionTransforms, SmoothKeepsTheTotal) {
  struct Case {
    const char* name;
    std::vector<Step> in, want;
  };
  // The sums of the expected lists equal those of the inputs: in "four", x gives 1 + 0.75 - 0.25 +
  // 0.5 = 2, the same as 1 + 1. With fewer than two offsets there is nothing to smooth.
  const Case cases[] = {
      {"four", {{1, 0}, {1, 0}, {0, 1}, {0, 1}}, {{1, 0}, {0.75, 0.25}, {-0.25, 1.25}, {0.5, 0.5}}},
      {"two", {{1, 2}, {5, -2}}, {{2, 1}, {4, -1}}},
      {"one is a copy", {{3, 4}}, {{3, 4}}},
      {"none is a copy", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_steps(Owned(make("MOVE", c.in).Smooth()).get(), "MOVE", c.want);
  }
}

TEST(ActionTransforms, RotateUsesTheTunedDegreeFactor) {
  // With the unit offset (1, 0), the result is the cosine and sine of the converted angle, so the
  // factor's error shows directly.
  const Action east = make("MOVE", {{1, 0}});
  // 90 x 0.017453 falls just short of pi / 2, which leaves a trace of x.
  expect_steps(Owned(east.Rotate(90)).get(), "MOVE", {{2.6326795e-5, 0.9999999997}}, 1e-10);
  const Action a = make("MOVE", {{1, 2}, {-3, 0.5}});
  expect_steps(Owned(a.Rotate(0)).get(), "MOVE", {{1, 2}, {-3, 0.5}}, 0);
  // The factor's shortfall grows with the angle: 180 degrees miss a half turn by 5e-5 radians.
  expect_steps(Owned(a.Rotate(180)).get(), "MOVE", {{-1, -2}, {3, -0.5}}, 5e-4);
  // A turn by -90 takes (x, y) to about (y, -x), so (1, 2) becomes (2, -1). The angle is off by
  // about 2.6e-5 radians, which moves the longer offset by about 8e-5, well within the tolerance.
  expect_steps(Owned(a.Rotate(-90)).get(), "MOVE", {{2, -1}, {0.5, 3}}, 5e-4);
}

TEST(ActionTransforms, RetimeCutsSpansIntoWholeFrames) {
  struct Case {
    const char* name;
    std::vector<Step> in;
    double r;
    std::vector<Step> want;
  };
  // Each offset is spread over r frames and the timeline is cut at whole frames, giving floor(n *
  // r) + 1 offsets for a non-empty input and positive r. Three offsets at 0.4 last 1.2 frames: the
  // first frame takes 1 / 0.4 = 2.5 and the second the remaining 0.5. When n * r is whole, the
  // extra offset is (0, 0), even at r = 1.
  const Case cases[] = {
      {"twice as slow", {{1, 0}, {2, 0}}, 2, {{0.5, 0}, {0.5, 0}, {1, 0}, {1, 0}, {0, 0}}},
      {"twice as fast", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 0.5, {{2, 0}, {2, 0}, {0, 0}}},
      {"one and a half", {{3, 0}, {3, 0}}, 1.5, {{2, 0}, {2, 0}, {2, 0}, {0, 0}}},
      {"unchanged pace", {{1, 2}, {3, 4}}, 1, {{1, 2}, {3, 4}, {0, 0}}},
      {"odd fraction", {{1, 1}, {1, 1}, {1, 1}}, 0.4, {{2.5, 2.5}, {0.5, 0.5}}},
      {"zero sums all", {{1, 2}, {3, 4}}, 0, {{4, 6}}},
      {"negative sums all", {{1, 2}, {3, 4}}, -2, {{4, 6}}},
      {"NaN sums all", {{1, 2}, {3, 4}}, std::numeric_limits<double>::quiet_NaN(), {{4, 6}}},
      {"empty stays empty", {}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_steps(Owned(make("MOVE", c.in).Retime(c.r)).get(), "MOVE", c.want, 1e-12);
  }
}

TEST(ActionTransforms, RetimeOverMoreThanAHundredThousandFramesSpreadsTheOffsetOverAllOfThem) {
  testing::internal::CaptureStderr();
  Owned slow(make("MOVE", {{0.3, -0.6}}).Retime(150000));
  // Silence shows that this length is still below the bound whose message the next test expects.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(slow->Length(), 150001);  // the span ends on a frame boundary: a final (0, 0)
  int frame = 0;
  for (const Offset* o = slow->first; o != slow->last; o = o->next, ++frame) {
    // ASSERT rather than EXPECT, so one wrong value doesn't log up to 150000 failures.
    ASSERT_EQ(o->dx, 0.3 / 150000) << frame;
    ASSERT_EQ(o->dy, -0.6 / 150000) << frame;
  }
  EXPECT_EQ(slow->last->dx, 0.0);
  EXPECT_EQ(slow->last->dy, 0.0);
}

TEST(ActionTransforms, RetimePastTheBoundSaysSoOnceAndSumsEverythingIntoOneFrame) {
  const Action a = make("MOVE", {{1, 0}, {0, 1}});
  // The last factor is just past the bound: two offsets times (max / 2 + 1) make max + 2 frames.
  for (double r : {std::numeric_limits<double>::infinity(), 1e12, ACTION_MAX_COMPUTED_OFFSETS / 2.0 + 1}) {
    SCOPED_TRACE(r);
    // Captured anew for each factor, so the exact match below also proves that the message appears
    // once per call.
    testing::internal::CaptureStderr();
    Owned slow(a.Retime(r));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(ACTION_RETIME_TOO_LONG_ERROR) + "\n");
    expect_steps(slow.get(), "MOVE", {{1, 1}}, 0);
  }
}

TEST(ActionTransforms, RepeatConcatenateAndCombine) {
  // A COLOR blink alternates two codes; repeating keeps them as they are.
  const Action blink = make("COLOR", {{0.002, 0}, {0.007, 0}});
  std::vector<Step> eight;
  for (int i = 0; i < 4; ++i) eight.insert(eight.end(), {{0.002, 0}, {0.007, 0}});
  expect_steps(Owned(blink.Repeat(4)).get(), "COLOR", eight, 0);
  expect_steps(Owned(blink.Repeat(1)).get(), "COLOR", {{0.002, 0}, {0.007, 0}}, 0);
  // Zero and negative counts give an empty Action that keeps its type, not null.
  expect_steps(Owned(blink.Repeat(0)).get(), "COLOR", {});
  expect_steps(Owned(blink.Repeat(-5)).get(), "COLOR", {});

  const Action delay("DELAY");
  const Action move = make("MOVE", {{1, 0}, {2, 0}});
  const Action raise = make("RAISE", {{0, 0}});
  // The empty DELAY receiver takes the other Action's type as well as its offsets; the non-empty
  // receivers below keep their own type.
  expect_steps(Owned(delay.Concatenate(move)).get(), "MOVE", {{1, 0}, {2, 0}});
  expect_steps(Owned(move.Concatenate(delay)).get(), "MOVE", {{1, 0}, {2, 0}});
  expect_steps(Owned(move.Concatenate(raise)).get(), "MOVE", {{1, 0}, {2, 0}, {0, 0}});
  expect_steps(Owned(raise.Concatenate(&move)).get(), "RAISE", {{0, 0}, {1, 0}, {2, 0}});
  // Receiver and argument are the same object here, and the copy must still end after two rounds.
  expect_steps(Owned(move.Concatenate(move)).get(), "MOVE", {{1, 0}, {2, 0}, {1, 0}, {2, 0}});
  expect_steps(Owned(move.Concatenate(nullptr)).get(), "MOVE", {{1, 0}, {2, 0}});

  const Action three = make("MOVE", {{1, 2}, {3, 4}, {5, 6}});
  const Action other = make("RESIZE", {{10, 20}, {30, 40}, {50, 60}});
  expect_steps(Owned(three.Combine(other)).get(), "MOVE", {{11, 22}, {33, 44}, {55, 66}});
  // Combine adds offsets pairwise, so three against four has no result and gives null, while two
  // empty Actions combine into an empty one.
  EXPECT_EQ(Owned(three.Combine(make("MOVE", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}))), nullptr);
  EXPECT_EQ(Owned(three.Combine(nullptr)), nullptr);
  expect_steps(Owned(delay.Combine(Action("X"))).get(), "DELAY", {});
}

TEST(ActionTransforms, PadGrowsTheReceiverAndReturnsItsFormerSelf) {
  const std::vector<Step> original = {{1, 1}, {2, 2}, {3, 3}};
  {
    Action a = make("MOVE", original);
    // Unlike the other transforms, padding changes the receiver itself. The return value is a
    // separate Action with the old offsets, which the caller must free.
    Owned before(a.PadBack(2));
    expect_steps(before.get(), "MOVE", original);
    expect_steps(&a, "MOVE", {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {0, 0}});
  }
  {
    Action a = make("MOVE", original);
    Owned before(a.PadFront(2));
    expect_steps(before.get(), "MOVE", original);
    expect_steps(&a, "MOVE", {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}});
    a.RemoveFirst();  // the new first offset is properly linked
    expect_steps(&a, "MOVE", {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  }
  {
    Action empty("DELAY");
    Owned before(empty.PadFront(1));
    expect_steps(before.get(), "DELAY", {});
    // Padding an empty Action has to set both ends of the list, since expect_steps also walks back
    // from last.
    expect_steps(&empty, "DELAY", {{0, 0}});
  }
  // A count of zero or less adds nothing but still returns a copy. Both pads act on the same
  // Action, so the final check covers them together.
  for (int k : {0, -4}) {
    Action a = make("MOVE", original);
    Owned front(a.PadFront(k));
    Owned back(a.PadBack(k));
    expect_steps(front.get(), "MOVE", original);
    expect_steps(back.get(), "MOVE", original);
    expect_steps(&a, "MOVE", original);
  }
}

TEST(ActionTransforms, TrimRemovesOneFewerThanAsked) {
  const Action five = make("MOVE", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  struct Case {
    int k;
    std::vector<Step> front, back;
  };
  // k removes k - 1 offsets, so 3 leaves three of the five and 6 is the first to empty the list.
  // Values up to 1 remove nothing; INT_MIN is included because k - 1 would overflow an int there.
  const Case cases[] = {
      {INT_MIN, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {2, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {3, {{3, 0}, {4, 0}, {5, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
      {5, {{5, 0}}, {{1, 0}}},
      {6, {}, {}},
      {10, {}, {}},
      {INT_MAX, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    expect_steps(Owned(five.TrimFront(c.k)).get(), "MOVE", c.front, 0);
    expect_steps(Owned(five.TrimBack(c.k)).get(), "MOVE", c.back, 0);
  }
}
