// AnimObject scheduling and Update: when offsets act, catching up, continuous Actions and their
// stops, deletions, changes, following with cycles, retiring, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/view.h"
#include "tests/framework/core/test_kind.h"

namespace {

// A view that is never opened: no window, no drawing; the lists and the clock still work.
class UpdateTest : public ::testing::Test {
 protected:
  // A box at (x, y) originated at frame 0, so that it sits in the update list.
  Box* Originated(double x, double y) {
    // The two calls below are both needed: Originate only records the frame, and OriginateDue
    // carries out the originations that have come due. Without the second, the box would still be
    // pending.
    Box* box = new Box(&view, x, y, 0.1, 0.1);
    box->Originate(0);
    view.OriginateDue(0);
    return box;
  }
  // Steps of (dx, dy), n of them.
  static Action Moves(int n, double dx, double dy) {
    // Both vectors hold n equal entries, so Moves(3, 1, 0) is three steps of (1, 0), 3 in total.
    // The parentheses matter: braces would ask for a list of two values instead of a count and a
    // value.
    std::vector<double> xs(n, dx), ys(n, dy);
    return Action("MOVE", n, xs.data(), ys.data());
  }
  // Runs the view's update step for each frame in [from, to].
  void Frames(int from, int to) {
    // Both ends are included: Frames(14, 20) makes seven updates.
    for (int t = from; t <= to; ++t) view.UpdateAll(t);
  }
  // Walks the view's own links and compares addresses, so it tells whether this very object is
  // listed.
  bool InUpdateList(AnimObject* object) {
    for (ViewEntry* e = view.updateFirst; e != nullptr; e = e->updateNext) {
      if (e->object == object) return true;
    }
    return false;
  }

  // GoogleTest builds a new fixture for each test, so every test starts with a fresh view.
  View view;
};

TEST_F(UpdateTest, ActionActsInItsFramesThenRetiresAndLeaves) {
  Box* box = Originated(0, 0);
  Action move = Moves(3, 1, 0);
  EXPECT_EQ(box->Program(10, &move), 3);
  // Indexed by t - 9. The Action starts at 10, so frame 9 still gives 0, frames 10 to 12 add 1
  // each, and frame 13 finds nothing left to add.
  const double expected[] = {0, 1, 2, 3, 3};  // after Update(9) .. Update(13)
  for (int t = 9; t <= 13; ++t) {
    box->Update(t);
    EXPECT_DOUBLE_EQ(box->X(), expected[t - 9]) << "frame " << t;
    // The last offset acts at 10 + 3 - 1 = 12. That update only marks the box as retiring; the
    // next one, with nothing due, makes it idle and takes it out of the list.
    if (t == 12) {
      EXPECT_EQ(box->GetUpdateState(), UPDATE_RETIRING);
      EXPECT_TRUE(InUpdateList(box));
    }
  }
  EXPECT_EQ(box->GetUpdateState(), UPDATE_IDLE);
  EXPECT_FALSE(InUpdateList(box));

  // Scheduling brings it back into the list.
  Action again = Moves(1, 0, 1);
  box->Program(20, &again);
  EXPECT_TRUE(InUpdateList(box));
  Frames(14, 20);
  EXPECT_DOUBLE_EQ(box->Y(), 1);
}

TEST_F(UpdateTest, MissedFramesAreCaughtUpAtOrigination) {
  Box* box = new Box(&view, 0, 0, 0.1, 0.1);
  Action move = Moves(3, 1, 0);
  box->Program(10, &move);
  // Origination comes two frames after the Action's start. Frames 10 and 11 leave X at 0, then
  // frame 12 applies the offsets of 10, 11 and 12 together, giving 3. OriginateDue runs before
  // UpdateAll so that the box is already updated in its origination frame.
  box->Originate(12);
  for (int t = 10; t <= 12; ++t) {
    view.OriginateDue(t);
    view.UpdateAll(t);
    EXPECT_DOUBLE_EQ(box->X(), t < 12 ? 0 : 3) << "frame " << t;
  }
}

TEST_F(UpdateTest, ClockJumpCatchesUpTheRestAtOnce) {
  Box* box = Originated(0, 0);
  Action move = Moves(4, 1, 0);
  box->Program(0, &move);
  box->Update(0);
  // Update(0) applied one of the four offsets; the three due at frames 1 to 3 are applied here, so
  // X goes from 1 to 4. The state is retiring, not idle, because this update still had offsets to
  // apply.
  box->Update(10);
  EXPECT_DOUBLE_EQ(box->X(), 4);
  EXPECT_EQ(box->GetUpdateState(), UPDATE_RETIRING);
}

TEST_F(UpdateTest, ActionsDueTogetherAddUp) {
  Box* box = Originated(0, 0);
  Action right = Moves(1, 0.01, 0);
  Action up = Moves(1, 0, 0.01);
  box->Program(5, &right);
  box->Program(5, &up);
  box->Update(5);
  EXPECT_DOUBLE_EQ(box->X(), 0.01);
  EXPECT_DOUBLE_EQ(box->Y(), 0.01);
}

TEST_F(UpdateTest, ProgramKeepsAPrivateCopyAndReturnsTheLengthOfAnyType) {
  Box* box = Originated(0, 0);
  int length = 0;
  {
    Action delay("DELAY", 10);
    // Frames run only after this Action is gone, so the schedule cannot depend on the caller's
    // object.
    length = box->Program(0, &delay);
  }  // destroyed right after programming, as programs do
  EXPECT_EQ(length, 10);
  Frames(0, 9);
  // One entry is recorded for each of the frames 0 to 9, even though a DELAY does not move the
  // box. The ASSERT stops the test before kinds[0] is read from an empty list.
  ASSERT_EQ(box->box()->kinds.size(), 10u);
  EXPECT_EQ(box->box()->kinds[0].type, "DELAY");
  EXPECT_DOUBLE_EQ(box->X(), 0);
}

TEST_F(UpdateTest, ContinuousWrapsUntilStoppedByTheSameActionOnly) {
  Box* box = Originated(0, 0);
  const double dx[] = {1, 2}, dy[] = {0, 0};
  Action cycle("MOVE", 2, dx, dy);
  Action lookalike("MOVE", 2, dx, dy);
  box->ProgramContinuous(0, &cycle);
  box->StopContinuous(3, &lookalike);  // equal content, other identity: stops nothing
  // The stop frame itself is excluded: offsets act at frames 0 to 4 as 1, 2, 1, 2, 1, and from
  // frame 5 on the box stands still.
  box->StopContinuous(5, &cycle);
  std::vector<double> steps;
  double before = box->X();
  for (int t = 0; t <= 7; ++t) {
    box->Update(t);
    // Records the movement of each update rather than the position, so the wrap from the second
    // offset back to the first is visible.
    steps.push_back(box->X() - before);
    before = box->X();
  }
  EXPECT_EQ(steps, (std::vector<double>{1, 2, 1, 2, 1, 0, 0, 0}));
}

TEST_F(UpdateTest, ContinuousDoesNotCatchUp) {
  Box* box = Originated(0, 0);
  Action step = Moves(3, 1, 0);
  box->ProgramContinuous(0, &step);
  box->Update(10);  // one offset per update, however many frames were missed
  // All three offsets are 1, so X shows how many were applied, not which one.
  EXPECT_DOUBLE_EQ(box->X(), 1);
}

TEST_F(UpdateTest, DeletionPreemptsWhatIsDueInItsFrame) {
  Box* box = Originated(0, 0);
  Action move = Moves(5, 1, 0);
  box->Program(18, &move);
  // The Action would act at 18 to 22, so its third offset falls in the same frame as the deletion.
  box->Delete(20);
  Frames(18, 20);
  EXPECT_EQ(box->GetImpl(), nullptr);
  EXPECT_EQ(box->GetEntry(), nullptr);
  EXPECT_FALSE(InUpdateList(box));
  EXPECT_EQ(view.drawingFirst, nullptr);
  // Scheduling on the remains does nothing harmful.
  box->Program(30, &move);
  Frames(21, 35);
  // The scheduled deletion took away the implementation and the view's entry but not the C++
  // object, which the test still has to free.
  delete box;
}

TEST_F(UpdateTest, ChangeKeepsOrTakesTheLocation) {
  struct Case {
    int keep;
    double x, y;
  };
  // With keep 1 the box stays at its own (0.2, 0.3); with keep 0 it moves to the template's (0.7,
  // 0.8). The colour changes in both cases.
  for (Case c : {Case{1, 0.2, 0.3}, Case{0, 0.7, 0.8}}) {
    Box* box = Originated(0.2, 0.3);
    Box templ(&view, 0.7, 0.8, 0.05, 0.05, 3);
    box->Change(5, &templ, c.keep);
    box->Update(4);
    // Frame 4 is one before the change, so the box still has the colour it was made with.
    EXPECT_EQ(box->box()->colorIndex, 7);
    box->Update(5);
    EXPECT_EQ(box->box()->colorIndex, 3) << "keep " << c.keep;
    EXPECT_EQ(box->GetImpl()->GetOwner(), box);
    EXPECT_NE(box->GetImpl(), templ.GetImpl());  // the template is left as it was
    EXPECT_DOUBLE_EQ(box->X(), c.x);
    EXPECT_DOUBLE_EQ(box->Y(), c.y);
    delete box;
  }
}

TEST_F(UpdateTest, FollowerKeepsItsOffsetAndOnlyTheLatestLeader) {
  Box* first = Originated(0, 0);
  Box* second = Originated(0.5, 0.5);
  Box* follower = Originated(0.9, 0.9);
  // Same size boxes: centres line up when the lower-left corners do.
  ASSERT_NE(follower->AttachTo(first, PART_CENTER, PART_CENTER, 0, 0.1), nullptr);
  // Only the leader is updated, yet the follower moves: from (0.9, 0.9) to the leader's place plus
  // (0, 0.1). The leader itself need not have moved.
  first->Update(0);
  EXPECT_NEAR(follower->X(), 0, 1e-12);
  EXPECT_NEAR(follower->Y(), 0.1, 1e-12);

  follower->AttachTo(second, PART_CENTER, PART_CENTER, 0, 0.1);
  EXPECT_EQ(first->GetFollowers(), nullptr);
  Action move = Moves(1, 0.2, 0);
  // Moves the old leader to X = 0.2; a follower still attached to it would go there too instead of
  // staying at 0.
  first->Program(1, &move);
  first->Update(1);
  EXPECT_NEAR(follower->X(), 0, 1e-12);  // no longer follows the first
  second->Update(1);
  EXPECT_NEAR(follower->X(), 0.5, 1e-12);
  EXPECT_NEAR(follower->Y(), 0.6, 1e-12);
}

TEST_F(UpdateTest, CycleOfFollowersMovesEachOtherOnceAndStops) {
  Box* a = Originated(0, 0);
  Box* b = Originated(0.5, 0);
  a->AttachTo(b, PART_SW, PART_SW, 0.1, 0);
  b->AttachTo(a, PART_SW, PART_SW, 0.1, 0);
  // The two offsets can never both hold. With a at 0, b goes to 0.1 and a then to 0.2; carrying on
  // would push b to 0.3 and so on without end.
  view.UpdateAll(0);  // the oldest (a) first: b follows a, then a follows b
  EXPECT_NEAR(b->X(), 0.1, 1e-12);
  EXPECT_NEAR(a->X(), 0.2, 1e-12);
}

TEST_F(UpdateTest, DetachOnlyTheLeadersOwnRecord) {
  Box* leader = Originated(0, 0);
  Box* follower = Originated(0.5, 0);
  Box* other = Originated(0.7, 0);
  Attachment* record = follower->AttachTo(leader, PART_CENTER, PART_CENTER, 0, 0);
  Attachment* otherRecord = other->AttachTo(leader, PART_CENTER, PART_CENTER, 0, 0);
  EXPECT_EQ(follower->Detach(otherRecord), 0);  // not this object's record
  EXPECT_EQ(leader->Detach(record), 0);         // the leader follows nobody
  EXPECT_EQ(follower->Detach(record), 1);
  EXPECT_EQ(follower->GetLeader(), nullptr);
  // The refused calls changed nothing, so the other follower's record is the one left at the head
  // of the leader's list.
  EXPECT_EQ(leader->GetFollowers(), otherRecord);
}

TEST_F(UpdateTest, DestroyingALeaderOrFollowerLeavesNoDanglingLinks) {
  Box* leader = Originated(0, 0);
  Box* follower = Originated(0.5, 0);
  follower->AttachTo(leader, PART_CENTER, PART_CENTER, 0, 0);
  delete leader;
  EXPECT_EQ(follower->GetLeader(), nullptr);
  Box* next = Originated(0, 0);
  follower->AttachTo(next, PART_CENTER, PART_CENTER, 0, 0);
  delete follower;
  EXPECT_EQ(next->GetFollowers(), nullptr);
  // Updating a leader places its followers, so a record left behind by the deleted follower would
  // be used here.
  next->Update(1);
}

TEST_F(UpdateTest, OriginateTwiceKeepsTheLaterFrameAndRefusesAfterOrigination) {
  Box* box = new Box(&view, 0, 0, 0.1, 0.1);
  box->Originate(3);
  box->Originate(6);
  // Frame 5 is past the first request (3) but before the second (6), so this shows that the later
  // call replaced the earlier one.
  view.OriginateDue(5);
  EXPECT_FALSE(box->IsOriginated());
  view.OriginateDue(6);
  EXPECT_TRUE(box->IsOriginated());
  testing::internal::CaptureStdout();
  box->Originate(9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Attempt to Originate AnimObject already Originated\n");
  // The refused call leaves the recorded frame alone.
  EXPECT_EQ(box->OriginFrame(), 6);
}

TEST_F(UpdateTest, GroupForwardsProgrammingAndIsRefusedForChangesAndAttachments) {
  Box* a = Originated(0, 0);
  Box* b = Originated(0.5, 0);
  Group group(&view, {a, b});
  Action move = Moves(2, 0.1, 0);
  // The result is the Action's length, not a sum over the members. Each member gets both steps,
  // 0.2 in all, which takes b from 0.5 to 0.7.
  EXPECT_EQ(group.Program(1, &move), 2);
  Frames(1, 2);
  EXPECT_NEAR(a->X(), 0.2, 1e-12);
  EXPECT_NEAR(b->X(), 0.7, 1e-12);
  EXPECT_EQ(group.GetEntry(), nullptr);  // never registered with the view

  Group empty(&view, {});
  EXPECT_EQ(empty.Program(1, &move), 2);

  // The expected text follows the order of the calls: a change to a group, a change from one, a
  // group as follower, then a group as leader.
  testing::internal::CaptureStdout();
  a->Change(3, &group, 0);
  group.Change(3, a, 0);
  EXPECT_EQ(group.AttachTo(a, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(a->AttachTo(&group, 0, 0, 0, 0), nullptr);
  group.Delete(3);  // ignored silently
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Changing to/from a Set AnimObject is not allowed\n"
            "Changing to/from a Set AnimObject is not allowed\n"
            "Cannot attach a Set to another AnimObject\n"
            "Attaching to a Set AnimObject is not allowed\n");

  // A member that goes away leaves the group.
  delete a;
  EXPECT_FALSE(group.HasRelation(a));
  EXPECT_TRUE(group.HasRelation(b));
}

TEST_F(UpdateTest, CopyIsANewUnscheduledObjectWithTheSameLookAndHandler) {
  Box* box = Originated(0.3, 0.4);
  auto handler = [](AnimObject*, void*, double, double) {};
  int data = 0;
  box->SetClickHandler(handler, &data);
  Action move = Moves(3, 1, 0);
  // Programmed before the copy is made, so there is a schedule that the copy could have taken
  // over.
  box->Program(0, &move);
  Box* copy = new Box(*box);
  EXPECT_NE(copy->GetImpl(), box->GetImpl());
  EXPECT_EQ(copy->GetImpl()->GetOwner(), copy);
  EXPECT_DOUBLE_EQ(copy->X(), 0.3);
  EXPECT_EQ(copy->GetClickData(), &data);
  EXPECT_FALSE(copy->IsOriginated());
  EXPECT_EQ(copy->OriginFrame(), FRAME_NEVER);
  // The copy is registered with the view straight away, at the end of the pending list, where it
  // waits for an Originate of its own.
  EXPECT_EQ(view.pendingLast->object, copy);
  // The original's first step is due at frame 0; had the schedule been copied, X would become 1.3.
  copy->Update(0);
  EXPECT_DOUBLE_EQ(copy->X(), 0.3);  // nothing programmed on the copy
}

}  // namespace
