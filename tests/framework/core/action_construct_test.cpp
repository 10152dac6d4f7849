// Action construction, value semantics, elementary operations, FitTo and Print.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/path_templates.h"

namespace {

// One offset's displacement as a plain value, so expected and actual paths can be compared and
// edited without touching an Action's linked nodes.
struct Step {
  double dx;
  double dy;
};

// Follows the next links only and does not consult count; expect_well_linked checks that the two
// agree. The result is a copy, so it stays usable after the Action changes.
std::vector<Step> steps_of(const Action& a) {
  std::vector<Step> out;
  for (const Offset* o = a.first; o != nullptr; o = o->next) out.push_back({o->dx, o->dy});
  return out;
}

// The list must hold exactly `count` nodes, linked the same way in both directions.
void expect_well_linked(const Action& a) {
  int forward = 0;
  // Trails one node behind the walk: the first node must therefore have a null prev, and after the
  // loop this must equal a.last. An empty list leaves it null.
  const Offset* prev = nullptr;
  for (const Offset* o = a.first; o != nullptr; o = o->next) {
    EXPECT_EQ(o->prev, prev);
    prev = o;
    ++forward;
  }
  EXPECT_EQ(prev, a.last);
  EXPECT_EQ(forward, a.count);
  int backward = 0;
  for (const Offset* o = a.last; o != nullptr; o = o->prev) ++backward;
  EXPECT_EQ(backward, a.count);
  if (a.count == 0) {
    EXPECT_EQ(a.first, nullptr);
    EXPECT_EQ(a.last, nullptr);
  }
}

// Checks the links before the values. The size assertion stops the helper before got is indexed
// past its end, but it returns from this helper only and the calling test carries on. A tol of 0
// demands equal values.
void expect_steps(const Action& a, const std::vector<Step>& want, double tol = 1e-12) {
  expect_well_linked(a);
  const std::vector<Step> got = steps_of(a);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].dx, want[i].dx, tol) << "offset " << i;
    EXPECT_NEAR(got[i].dy, want[i].dy, tol) << "offset " << i;
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// ---- stepped straight path -----------------------------------------------------------------

struct SteppedCase {
  const char* name;
  Location from;
  Location to;
  double step;
  // Counts every offset, the remainder included: 0.5 in steps of 0.03 is 16 full steps (0.48) and
  // one of 0.02, so 17.
  int count;
  Step regular;  // every offset but the last
  // Equals regular where the distance is a whole multiple of the step, or where a single offset
  // makes up the whole path.
  Step final;
};

TEST(ActionSteppedPath, CountsStepsAndRemainder) {
  // A step that is zero, negative or longer than the distance gives one offset holding the whole
  // displacement. Equal end points give one zero offset, not an empty path.
  const SteppedCase cases[] = {
      {"whole multiple", {0.1, 0.1}, {0.6, 0.1}, 0.01, 50, {0.01, 0}, {0.01, 0}},
      {"shorter remainder", {0.1, 0.1}, {0.6, 0.1}, 0.03, 17, {0.03, 0}, {0.02, 0}},
      {"diagonal", {0, 0}, {0.3, 0.4}, 0.1, 5, {0.06, 0.08}, {0.06, 0.08}},
      {"backwards", {0.6, 0.5}, {0.2, 0.5}, 0.1, 4, {-0.1, 0}, {-0.1, 0}},
      {"from equals to", {0.3, 0.3}, {0.3, 0.3}, 0.05, 1, {0, 0}, {0, 0}},
      {"step longer than distance", {0.1, 0.2}, {0.6, 0.2}, 1.0, 1, {0.5, 0}, {0.5, 0}},
      {"negative step", {0.1, 0.2}, {0.4, 0.6}, -0.1, 1, {0.3, 0.4}, {0.3, 0.4}},
      {"zero step", {0.1, 0.2}, {0.4, 0.6}, 0.0, 1, {0.3, 0.4}, {0.3, 0.4}},
  };
  for (const SteppedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Action a("MOVE", c.from, c.to, c.step);
    EXPECT_STREQ(a.type, "MOVE");
    // Fills every place with the regular step, then overwrites the last. Each row needs a count of
    // at least 1, because back() on an empty vector is undefined.
    std::vector<Step> want(c.count, c.regular);
    want.back() = c.final;
    expect_steps(a, want, 1e-9);
    // Whatever the division into steps, the offsets must add up to the displacement, so that a
    // moved object ends on the end point.
    EXPECT_NEAR(a.TotalDx(), c.to.x() - c.from.x(), 1e-9);
    EXPECT_NEAR(a.TotalDy(), c.to.y() - c.from.y(), 1e-9);
  }
}

TEST(ActionSteppedPath, RemainderOnlyWhenTheStepsFallShortByAMillionthOrMore) {
  // 1 / 0.25 steps land exactly on the end point: no remainder offset at all.
  Action exact("MOVE", Location(0, 0), Location(1, 0), 0.25);
  EXPECT_EQ(exact.Length(), 4);
  // 4 steps of 0.2499999 stop 4e-7 short: close enough, no remainder either.
  Action within("MOVE", Location(0, 0), Location(1, 0), 0.2499999);
  EXPECT_EQ(within.Length(), 4);
  // 4 steps of 0.2499997 stop 1.2e-6 short: one small remainder follows.
  Action shortfall("MOVE", Location(0, 0), Location(1, 0), 0.2499997);
  ASSERT_EQ(shortfall.Length(), 5);
  EXPECT_NEAR(shortfall.last->dx, 1.2e-6, 1e-12);
  // The same on the y axis alone.
  Action vertical("MOVE", Location(0, 0), Location(0, 1), 0.2499997);
  EXPECT_EQ(vertical.Length(), 5);
}

TEST(ActionSteppedPath, NonFiniteInputsGiveABoundedPath) {
  struct Case {
    const char* name;
    Location from;
    Location to;
    double step;
  };
  const Case cases[] = {
      {"NaN step", {0, 0}, {1, 0}, kNaN},
      {"infinite step", {0, 0}, {1, 0}, kInf},
      {"NaN end", {0, 0}, {kNaN, 0.5}, 0.01},
      {"infinite end", {0, 0}, {kInf, 0}, 0.01},
      {"infinite start and end", {-kInf, 0}, {kInf, 0}, 0.01},
      {"huge distance", {0, 0}, {1e300, 0}, 1e-300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Action a("MOVE", c.from, c.to, c.step);
    // Only the length and the links are checked, since offsets computed from NaN or infinity have
    // no useful expected value. The extra 1 in the upper limit leaves room for a remainder offset
    // after the computed steps.
    EXPECT_GE(a.Length(), 1);
    EXPECT_LE(a.Length(), ACTION_MAX_COMPUTED_OFFSETS + 1);
    expect_well_linked(a);
  }
}

TEST(ActionSteppedPath, AWholeMultipleBeyondAHundredThousandStepsGivesExactlyThatMany) {
  testing::internal::CaptureStderr();
  // 1.2 / 0.00001 is 120000 steps. The empty stderr shows that this count is still within the
  // bound and does not trigger the message for paths that are too long.
  Action a("MOVE", Location(0, 0), Location(1.2, 0), 0.00001);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(a.Length(), 120000);
  for (const Offset* o = a.first; o != nullptr; o = o->next) {
    // Exact equality with the first offset covers the last one too, so no odd-sized remainder can
    // hide at the end. ASSERT stops at the first mismatch instead of reporting up to 120000 of
    // them.
    ASSERT_EQ(o->dx, a.first->dx);
    ASSERT_EQ(o->dy, 0.0);
  }
  EXPECT_NEAR(a.first->dx, 0.00001, 1e-18);
}

TEST(ActionSteppedPath, APathPastTheBoundSaysSoOnceAndIsTheWholeDisplacementInOneStep) {
  // The first step is derived from the bound, so it asks for about ten steps too many whatever the
  // constant's value. The second asks for 5e11 steps, and in the third 1e10 / 1e-300 overflows to
  // infinity.
  const struct {
    const char* name;
    Location to;
    double step;
  } cases[] = {
      {"just past the bound", {0.5, 0}, 0.5 / (ACTION_MAX_COMPUTED_OFFSETS + 10.0)},
      {"vanishing step", {0.5, 0}, 1e-12},
      {"a count past what a double holds", {1e10, 0}, 1e-300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    Action a("MOVE", Location(0, 0), c.to, c.step);
    // Comparing the whole captured text, not searching in it, is what proves that the message
    // appears once and alone.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(ACTION_PATH_TOO_LONG_ERROR) + "\n");
    ASSERT_EQ(a.Length(), 1);
    EXPECT_EQ(a.first->dx, c.to.x());
    EXPECT_EQ(a.first->dy, 0.0);
  }
}

// ---- the other constructors ----------------------------------------------------------------

TEST(ActionConstruct, ArraysNullOffsetsAndDividedPath) {
  const double xs[] = {1, 2, 3};
  const double ys[] = {-1, -2, -3};
  expect_steps(Action("MOVE", 3, xs, ys), {{1, -1}, {2, -2}, {3, -3}});
  expect_steps(Action("MOVE", 3, xs, xs), {{1, 1}, {2, 2}, {3, 3}});
  expect_steps(Action("DELAY", 3), {{0, 0}, {0, 0}, {0, 0}});
  // The int argument is a number of equal parts; a double in the same place is a step length.
  // Writing 4.0 here would select the stepped path and give a single offset.
  expect_steps(Action("MOVE", Location(0, 0), Location(1, 0.5), 4),
               {{0.25, 0.125}, {0.25, 0.125}, {0.25, 0.125}, {0.25, 0.125}});
  expect_steps(Action("FILL", "whatever text"), {{0, 0}});
  expect_steps(Action("RAISE"), {});
}

TEST(ActionConstruct, StraightTemplateIsTwentyHundredths) {
  Action a("MOVE", PATH_STRAIGHT);
  expect_steps(a, std::vector<Step>(20, {0.01, 0}));
}

TEST(ActionConstruct, ArcTemplatesRiseAndFallSymmetrically) {
  Action cw("MOVE", PATH_CLOCKWISE);
  ASSERT_EQ(cw.Length(), 20);
  EXPECT_NEAR(cw.TotalDx(), 0.2, 1e-12);
  EXPECT_NEAR(cw.TotalDy(), 0.0, 1e-12);
  const std::vector<Step> s = steps_of(cw);
  double rise = 0;
  for (int i = 0; i < 10; ++i) rise += s[i].dy;
  EXPECT_NEAR(rise, 0.1, 1e-12);  // the highest point, halfway
  // Pairs offsets from both ends: offset 0 (0.002, 0.016) must match offset 19 (0.002, -0.016).
  for (int i = 0; i < 20; ++i) {
    // The descent mirrors the ascent.
    EXPECT_DOUBLE_EQ(s[19 - i].dx, s[i].dx) << i;
    EXPECT_DOUBLE_EQ(s[19 - i].dy, -s[i].dy) << i;
  }
  // The symmetry check would also pass for a differently shaped arc, so these values pin the curve
  // itself: dx grows towards the top while dy shrinks.
  EXPECT_DOUBLE_EQ(s[0].dx, 0.002);
  EXPECT_DOUBLE_EQ(s[0].dy, 0.016);
  EXPECT_DOUBLE_EQ(s[2].dx, 0.006);
  EXPECT_DOUBLE_EQ(s[2].dy, 0.014);
  EXPECT_DOUBLE_EQ(s[5].dx, 0.012);
  EXPECT_DOUBLE_EQ(s[5].dy, 0.01);
  EXPECT_DOUBLE_EQ(s[9].dx, 0.016);
  EXPECT_DOUBLE_EQ(s[9].dy, 0.002);

  // Counterclockwise is the same arc mirrored to the left; any other code selects it too.
  for (PathShape shape : {PATH_COUNTERCLOCKWISE, static_cast<PathShape>(7), static_cast<PathShape>(-1)}) {
    Action ccw("MOVE", shape);
    std::vector<Step> mirrored = s;
    for (Step& m : mirrored) m.dx = -m.dx;
    expect_steps(ccw, mirrored, 0);
  }
}

TEST(ActionConstruct, ClockwiseArcFittedBetweenTwoPoints) {
  Action a("MOVE", Location(0.2, 0.5), Location(0.6, 0.5), PATH_CLOCKWISE);
  ASSERT_EQ(a.Length(), 20);
  const PathTemplateStep* t = path_template(PATH_CLOCKWISE);
  double x = 0.2, y = 0.5;
  int i = 0;
  for (const Offset* o = a.first; o != nullptr; o = o->next, ++i) {
    // The template spans 0.2 in x and the points are 0.4 apart, so each dx doubles. In y both the
    // template's total and the displacement are zero, so dy stays as it is.
    EXPECT_NEAR(o->dx, 2 * t[i].dx, 1e-12) << i;
    EXPECT_NEAR(o->dy, t[i].dy, 1e-12) << i;
    x += o->dx;
    y += o->dy;
    // Ten offsets have been added by now, which is the top of the arc: x is 0.2 + 0.2 and y is 0.5
    // + 0.1.
    if (i == 9) {
      EXPECT_NEAR(x, 0.4, 1e-9);
      EXPECT_NEAR(y, 0.6, 1e-9);
    }
  }
  EXPECT_NEAR(x, 0.6, 1e-9);
  EXPECT_NEAR(y, 0.5, 1e-9);
}

TEST(ActionConstruct, ArcBetweenPointsOnAVerticalLineHasNoHorizontalMotion) {
  Action a("MOVE", Location(0.5, 0.2), Location(0.5, 0.6), PATH_COUNTERCLOCKWISE);
  ASSERT_EQ(a.Length(), 20);
  double y = 0.2, highest = 0, straight = 0.2;
  for (const Offset* o = a.first; o != nullptr; o = o->next) {
    EXPECT_EQ(o->dx, 0.0);
    y += o->dy;
    // The straight course climbs 0.4 in 20 equal parts of 0.02. The arc's own dy adds up to zero,
    // so it shows as the height above this course.
    straight += 0.02;
    highest = std::fmax(highest, y - straight);
  }
  EXPECT_NEAR(y, 0.6, 1e-9);
  EXPECT_NEAR(highest, 0.1, 1e-9);  // the arc's rise above the straight course
}

TEST(ActionConstruct, TypeNamesAreCutToThirtyOneCharacters) {
  const std::string exact(31, 'T');
  const std::string longer = exact + "OVERFLOW";
  // Reads the stored name up to its terminator, so a name cut without one would fail as well. The
  // cut is checked through several constructors.
  EXPECT_EQ(std::string(Action(exact.c_str()).type), exact);
  EXPECT_EQ(std::string(Action(longer.c_str(), 2).type), exact);
  EXPECT_EQ(std::string(Action(longer.c_str(), Location(0, 0), Location(1, 1), PATH_CLOCKWISE).type), exact);
  EXPECT_STREQ(Action(nullptr).type, "");
}

// ---- the warning ---------------------------------------------------------------------------

TEST(ActionConstruct, WarnsOnlyForAnExplicitZeroCount) {
  // Static so that the lambdas below can use it without a capture; only captureless lambdas
  // convert to the plain function pointer in Case.
  static const double xs[] = {0};
  struct Case {
    const char* name;
    int (*make)();  // builds an Action and returns its length
    bool warns;
  };
  const Case cases[] = {
      {"arrays, 0", [] { return Action("MOVE", 0, xs, xs).Length(); }, true},
      {"null offsets, 0", [] { return Action("VIS", 0).Length(); }, true},
      {"divided, 0", [] { return Action("MOVE", Location(0, 0), Location(1, 1), 0).Length(); }, true},
      {"arrays, negative", [] { return Action("MOVE", -2, xs, xs).Length(); }, false},
      {"null offsets, negative", [] { return Action("VIS", -3).Length(); }, false},
      {"divided, negative", [] { return Action("MOVE", Location(0, 0), Location(1, 1), -1).Length(); }, false},
      {"type alone", [] { return Action("MOVE").Length(); }, false},
      {"empty FitTo", [] {
         // FitTo returns a new Action that the caller must delete. This row is about the missing
         // warning only, so it returns 0 to meet the common length check.
         Action* f = Action("X").FitTo(Location(0, 0), Location(1, 1));
         delete f;
         return 0;
       }, false},
  };
  const std::string warning = std::string(ACTION_NO_OFFSETS_WARNING) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const int length = c.make();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(length, 0);
    EXPECT_EQ(err, c.warns ? warning : "");
  }
  // Pins the literal text, which the comparisons above would not notice changing because they use
  // the constant itself.
  EXPECT_EQ(warning, "Warning: Allocating Action with no offsets==>Useless\n");
}

// Both paths still get at least one offset, so the warning about an Action without offsets must
// not appear.
TEST(ActionConstruct, SteppedPathNeverWarns) {
  testing::internal::CaptureStderr();
  Action same("MOVE", Location(0.5, 0.5), Location(0.5, 0.5), 0.01);
  Action nan("MOVE", Location(0, 0), Location(1, 1), kNaN);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- value semantics -----------------------------------------------------------------------

TEST(ActionValue, CopiesOwnTheirOffsets) {
  const double xs[] = {1, 2, 3};
  Action original("MOVE", 3, xs, xs);

  Action copied(original);
  // Changes a value and the length of the copy; if the two shared nodes, the original would show
  // the 100 or lose its last offset.
  copied.first->dx = 100;
  copied.RemoveLast();
  expect_steps(original, {{1, 1}, {2, 2}, {3, 3}});
  expect_steps(copied, {{100, 1}, {2, 2}});

  // Starts with five offsets of its own, so assignment has to replace the old list and type, not
  // append to them.
  Action assigned("OTHER", 5);
  assigned = original;
  EXPECT_STREQ(assigned.type, "MOVE");
  assigned.last->dy = -7;
  expect_steps(original, {{1, 1}, {2, 2}, {3, 3}});
  expect_steps(assigned, {{1, 1}, {2, 2}, {3, -7}});

  Action& alias = assigned;
  // An assignment that freed its own list before copying would lose the offsets here, as source
  // and target are one object.
  assigned = alias;  // self-assignment keeps the offsets
  expect_steps(assigned, {{1, 1}, {2, 2}, {3, -7}});

  Action* heap = original.Copy();
  EXPECT_NE(heap->first, original.first);
  expect_steps(*heap, {{1, 1}, {2, 2}, {3, 3}});
  delete heap;

  Action moved(std::move(copied));
  expect_steps(moved, {{100, 1}, {2, 2}});
  expect_steps(copied, {});  // the moved-from Action is empty and safe to destroy
  // The target already holds two offsets, which must give way to the three moved in.
  moved = std::move(assigned);
  expect_steps(moved, {{1, 1}, {2, 2}, {3, -7}});
}

// ---- elementary operations -----------------------------------------------------------------

TEST(ActionElementary, AddAndRemoveKeepTheListConsistent) {
  Action a("MOVE");
  a.RemoveFirst();  // nothing happens on an empty Action
  a.RemoveLast();
  expect_steps(a, {});

  a.AddOffset(1, 10);
  a.AddOffset(2, 20);
  a.AddOffset(3, 30);
  expect_steps(a, {{1, 10}, {2, 20}, {3, 30}});
  a.RemoveFirst();
  expect_steps(a, {{2, 20}, {3, 30}});
  a.RemoveLast();
  expect_steps(a, {{2, 20}});
  // Removing the only node must clear both ends of the list. This does it from the back, and the
  // last RemoveFirst below does it from the front.
  a.RemoveLast();
  expect_steps(a, {});
  a.AddOffset(4, 40);  // an emptied Action takes offsets again
  expect_steps(a, {{4, 40}});
  a.RemoveFirst();
  expect_steps(a, {});
}

TEST(ActionElementary, TotalsAddFromFirstToLast) {
  // Summed in order, 1e16 + 1 - 1e16 loses the 1; any other order would keep it.
  const double xs[] = {1e16, 1, -1e16};
  const double ys[] = {0.5, 0.25, 0.125};
  Action a("MOVE", 3, xs, ys);
  EXPECT_EQ(a.TotalDx(), (1e16 + 1) - 1e16);
  // Sums of these powers of two are exact in a double, so plain equality is enough.
  EXPECT_EQ(a.TotalDy(), 0.875);
  EXPECT_EQ(Action("MOVE").TotalDx(), 0.0);
}

TEST(ActionFitTo, ScalesOrShiftsEachAxisOnItsOwn) {
  struct Case {
    const char* name;
    std::vector<Step> in;
    Location from, to;
    std::vector<Step> want;
  };
  // An axis whose total is not near zero is scaled: dx 1 and 3 total 4, and a displacement of 2
  // halves them. An axis whose total is near zero is shifted by an equal share: 1 and -1 each gain
  // 1 / 2. The near-zero row shifts 5e-7 by the full 1, so the result keeps that small excess.
  const Case cases[] = {
      {"both multiplicative", {{1, 1}, {3, 1}}, {0, 0}, {2, -4}, {{0.5, -2}, {1.5, -2}}},
      {"x additive", {{1, 0}, {-1, 2}}, {1, 1}, {2, 2}, {{1.5, 0}, {-0.5, 1}}},
      {"both additive", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, 0}, {1, 2}, {{0.25, 0.5}, {0.25, 0.5}, {0.25, 0.5}, {0.25, 0.5}}},
      // A total inside (-1e-6, 1e-6) counts as zero; one just outside is scaled.
      {"near-zero total", {{5e-7, 1e-6}}, {0, 0}, {1, 1}, {{1 + 5e-7, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Action a("MOVE");
    for (const Step& s : c.in) a.AddOffset(s.dx, s.dy);
    Action* fitted = a.FitTo(c.from, c.to);
    EXPECT_STREQ(fitted->type, "MOVE");
    expect_steps(*fitted, c.want, 1e-12);
    delete fitted;
    // The receiver is left as it was.
    std::vector<Step> unchanged = steps_of(a);
    ASSERT_EQ(unchanged.size(), c.in.size());
    for (std::size_t i = 0; i < c.in.size(); ++i) EXPECT_EQ(unchanged[i].dx, c.in[i].dx);
  }
}

TEST(ActionFitTo, EmptyActionFitsTheStraightTemplate) {
  Action empty("X");
  Action* fitted = empty.FitTo(Location(0.1, 0.2), Location(0.5, 0.0));
  EXPECT_STREQ(fitted->type, "X");
  // The displacement is (0.4, -0.2). The straight template's 20 offsets of 0.01 in x double to
  // 0.02, and its flat y gains -0.2 / 20 = -0.01 each.
  expect_steps(*fitted, std::vector<Step>(20, {0.02, -0.01}), 1e-12);
  delete fitted;
  EXPECT_EQ(empty.Length(), 0);
}

// ---- Print ---------------------------------------------------------------------------------

TEST(ActionPrint, WritesTypeThenOneLinePerOffsetInTheDefaultFormat) {
  const double xs[] = {0.5, 0.25};
  const double ys[] = {0, -1};
  testing::internal::CaptureStdout();
  Action("MOVE", 2, xs, ys).Print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "MOVE\n0.5 0\n0.25 -1\n");

  // Six significant digits in the general form, whatever state std::cout was left in.
  const double more[] = {1.0 / 3, 1e-7, 1234567, -0.0001};
  // std::cout is shared by the whole test process, so its format is saved here and put back before
  // the final check.
  const std::ios_base::fmtflags flags = std::cout.flags();
  const std::streamsize precision = std::cout.precision();
  // If Print took over this format, 1/3 would come out as 0.33 and 1e-7 as 0.00.
  std::cout << std::fixed << std::setprecision(2);
  testing::internal::CaptureStdout();
  // The first two values are the dx column and the last two the dy column. An Action without
  // offsets prints its type line alone.
  Action("RESIZE", 2, more, more + 2).Print();
  Action("EMPTY").Print();
  const std::string out = testing::internal::GetCapturedStdout();
  std::cout.flags(flags);
  std::cout.precision(precision);
  EXPECT_EQ(out, "RESIZE\n0.333333 1.23457e+06\n1e-07 -0.0001\nEMPTY\n");
}
