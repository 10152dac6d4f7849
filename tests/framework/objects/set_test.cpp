// Set: membership without duplicates, flattening of nested Sets, relations on both sides and
// their removal, the box around the members, programming through the Set, and drawing.
#include "framework/objects/set.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/action.h"
#include "framework/objects/circle.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/text.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/reference_image.h"

namespace {

std::vector<AnimObject*> related(const AnimObject* o) {
  std::vector<AnimObject*> out;
  for (RelationNode* n = o->GetRelations(); n != nullptr; n = n->next) out.push_back(n->object);
  return out;
}

class SetTest : public ObjectsTest {
 protected:
  Rectangle* Box(double x, double y, double w = 0.1, double h = 0.1) {
    return new Rectangle(view.get(), 1, x, y, w, h, "black", 0);
  }
};

TEST_F(SetTest, MembersAreKeptOnceInOrderAndNestedSetsAreFlattened) {
  Rectangle* a = Box(0, 0);
  Rectangle* b = Box(0.2, 0);
  Rectangle* d = Box(0.4, 0);
  AnimObject* ab[] = {a, b, a};
  auto s = std::make_unique<Set>(view.get(), 3, ab);
  EXPECT_EQ(s->GetKind(), KIND_SET);
  EXPECT_EQ(related(s.get()), (std::vector<AnimObject*>{a, b}));

  AnimObject* sd[] = {s.get(), d, nullptr};
  auto outer = std::make_unique<Set>(view.get(), 3, sd);
  EXPECT_EQ(related(outer.get()), (std::vector<AnimObject*>{a, b, d}));
  // Each member lists its Sets, the most recently joined first.
  EXPECT_EQ(related(a), (std::vector<AnimObject*>{outer.get(), s.get()}));
  EXPECT_EQ(related(d), (std::vector<AnimObject*>{outer.get()}));

  for (int count : {0, -3}) {
    Set empty(view.get(), count, ab);
    EXPECT_EQ(empty.GetRelations(), nullptr);
  }
  EXPECT_EQ(related(a).size(), 2u);  // the empty Sets never joined
}

TEST_F(SetTest, RelationsGoWhenEitherSideGoesAway) {
  Rectangle* a = Box(0, 0);
  Rectangle* b = Box(0.5, 0.5);
  AnimObject* ab[] = {a, b};
  auto s = std::make_unique<Set>(view.get(), 2, ab);
  auto t = std::make_unique<Set>(view.get(), 2, ab);

  delete a;  // a member goes: every Set forgets it, the Sets stay
  EXPECT_EQ(related(s.get()), (std::vector<AnimObject*>{b}));
  EXPECT_EQ(related(t.get()), (std::vector<AnimObject*>{b}));
  EXPECT_TRUE(BoxNear(s->GetImpl(), {0.5, 0.5, 0.6, 0.6}));

  s.reset();  // a Set goes: its members forget it
  EXPECT_EQ(related(b), (std::vector<AnimObject*>{t.get()}));

  b->Delete(0);  // a deletion taking effect tears the relations down too
  b->Update(0);
  EXPECT_EQ(t->GetRelations(), nullptr);
  delete b;  // out of the view's lists once deleted, so no longer the view's to free
}

TEST_F(SetTest, TheBoxHoldsEveryMemberHiddenOnesIncluded) {
  Circle* c = new Circle(view.get(), 1, 0.2, 0.2, 0.1, "black", 0);
  Rectangle* r = new Rectangle(view.get(), 0, 0.5, 0.5, 0.1, 0.1, "black", 0);
  AnimObject* members[] = {c, r};
  auto s = std::make_unique<Set>(view.get(), 2, members);
  EXPECT_TRUE(BoxNear(s->GetImpl(), {0.1, 0.1, 0.6, 0.6}));
  EXPECT_EQ(Located(s.get(), PART_SW), Location(0.1, 0.1));
  EXPECT_EQ(Located(s.get(), PART_CENTER), Location(0.35, 0.35));
  EXPECT_EQ(s->Contains(0.35, 0.35), 1);  // between the members, inside the box
  EXPECT_EQ(s->Contains(0.61, 0.35), 0);

  // The box follows its members.
  c->GetImpl()->Trans("MOVE", -0.1, 0);
  EXPECT_EQ(Located(s.get(), PART_SW), Location(0.0, 0.1));

  Set empty(view.get(), 0, nullptr);
  EXPECT_TRUE(BoxNear(empty.GetImpl(), {0, 0, 0, 0}));
  for (int part = PART_CENTER; part <= PART_W; ++part) {
    EXPECT_EQ(Located(&empty, part), Location(0, 0)) << "part " << part;
  }
}

TEST_F(SetTest, ProgrammingASetProgramsEveryMember) {
  Rectangle* a = Box(0.1, 0.1);
  Rectangle* b = Box(0.5, 0.1);
  AnimObject* members[] = {a, b};
  auto s = std::make_unique<Set>(view.get(), 2, members);
  const double dx[3] = {0.1, 0.1, 0.1}, dy[3] = {0, 0, 0};
  const Action move("MOVE", 3, dx, dy);
  EXPECT_EQ(s->Program(5, &move), 3);
  for (int t = 5; t <= 7; ++t) {
    a->Update(t);
    b->Update(t);
  }
  EXPECT_NEAR(Located(a, PART_SW).x(), 0.4, 1e-12);
  EXPECT_NEAR(Located(b, PART_SW).x(), 0.8, 1e-12);
  EXPECT_NEAR(Located(s.get(), PART_SW).x(), 0.4, 1e-12);

  // An empty Set schedules nothing but still answers the length, so callers that add it to
  // their clock stay in step with a Set that has members.
  Set empty(view.get(), 0, nullptr);
  EXPECT_EQ(empty.Program(0, &move), 3);
}

TEST_F(SetTest, DrawAndEraseGoThroughTheMembers) {
  Circle* c = new Circle(view.get(), 1, 0.3, 0.5, 0.1, "red", 1.0);
  Rectangle* r = new Rectangle(view.get(), 1, 0.5, 0.4, 0.3, 0.2, "blue", 0.5);
  Rectangle* hidden = new Rectangle(view.get(), 0, 0.0, 0.0, 0.3, 0.2, "black", 1.0);
  AnimObject* members[] = {c, r, hidden};
  auto s = std::make_unique<Set>(view.get(), 3, members);
  const platform::Surface both = Picture({c, r});
  EXPECT_TRUE(Same(Picture({s.get()}), both));
  s->GetImpl()->Erase();
  EXPECT_EQ(Count(Current(), kWhite), 500 * 400);
}

class SetPictureTest : public ObjectPictureTest {};

TEST_F(SetPictureTest, AGroupDrawnThroughItsSet) {
  // A labelled cell: a filled rectangle, its outline, a circle and a centred label, moved as
  // one from its lower-left corner.
  Rectangle* fill = new Rectangle(view.get(), 1, 0.1, 0.2, 0.5, 0.4, "yellow", 0.5);
  Rectangle* edge = new Rectangle(view.get(), 1, 0.1, 0.2, 0.5, 0.4, "black", 0);
  Circle* dot = new Circle(view.get(), 1, 0.6, 0.6, 0.08, "green", 1.0);
  Text* label = new Text(view.get(), 1, 0.35, 0.4, "black", "Liberation Sans|12|", "cell", 1);
  AnimObject* members[] = {fill, edge, dot, label};
  auto group = std::make_unique<Set>(view.get(), 4, members);
  const double dx[1] = {0.2}, dy[1] = {0.1};
  const Action move("MOVE", 1, dx, dy);
  group->Program(0, &move);
  for (AnimObject* m : members) m->Update(0);
  EXPECT_NEAR(Located(group.get(), PART_SW).x(), 0.3, 1e-12);
  EXPECT_NEAR(Located(group.get(), PART_SW).y(), 0.3, 1e-12);
  view->clear();
  group->Draw();
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/set_group.png"));
}

}  // namespace
