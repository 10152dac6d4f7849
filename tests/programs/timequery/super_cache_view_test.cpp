// The super-cache view: frames per event, the record colours, the scene before and after
// "Ready", the query copies, the data-base change and the picture of the scene.
#include "programs/timequery/super_cache_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/anim_object.h"
#include "framework/core/location.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/set.h"
#include "framework/objects/text.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "programs/timequery/query_animator.h"
#include "programs/timequery/time_query.h"
#include "tests/support/shown_picture.h"
#include "tests/support/reference_image.h"
#include "tests/support/running_run_control.h"

namespace {

constexpr double kEps = 1e-9;

std::string text_of(AnimObject* object) {
  auto* impl = dynamic_cast<TextImpl*>(object->GetImpl());
  return impl != nullptr ? impl->text : "<no text>";
}

std::string color_of(Rectangle* record) {
  char name[32] = "<none>";
  record->GetValues(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, name, nullptr);
  return name;
}

int color_index_of(AnimObject* object) {
  auto* impl = dynamic_cast<RectangleImpl*>(object->GetImpl());
  return impl != nullptr ? impl->color : -1;
}

Location where(AnimObject* object, int part) {
  Location* at = object->Locate(part);
  const Location result = *at;
  delete at;
  return result;
}

// The members of a Set in membership order.
std::vector<AnimObject*> members(Set* set) {
  std::vector<AnimObject*> out;
  for (RelationNode* n = set->GetRelations(); n != nullptr; n = n->next) out.push_back(n->object);
  return out;
}

class SuperCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_control_test::run_frames_back_to_back();
    animator = std::make_unique<QueryAnimator>();
    register_query_events(*animator);
  }
  void TearDown() override {
    animator.reset();
    platform::headless::reset();
  }

  // Sends an event and returns the frames it ran.
  template <typename... Values>
  int Frames(const char* name, Values... values) {
    const int before = view().time;
    EXPECT_EQ(animator->SendAlgoEvt(name, values...), 1) << name;
    return view().time - before;
  }
  void StartScene(int column) {
    Frames("Init");
    ASSERT_EQ(Frames("Ready", column), 10);
  }

  SuperCacheView& view() { return animator->view; }
  std::unique_ptr<QueryAnimator> animator;
};

TEST_F(SuperCacheTest, FramesPerEvent) {
  EXPECT_EQ(Frames("Init"), 0);
  EXPECT_TRUE(view().open);
  EXPECT_EQ(Frames("Ready", 2), 10);
  EXPECT_EQ(Frames("Input", 2, 1, 30), 1);
  EXPECT_EQ(Frames("Colors", 2, 1, 0), 1);
  EXPECT_EQ(Frames("Clock", 0), 1);
  EXPECT_EQ(Frames("Query", 2, 0, 0), 72);
  EXPECT_EQ(Frames("Clock", 25), 22);
  EXPECT_EQ(Frames("Query", 2, 1, 25), 94);  // takes in the changed record
  EXPECT_EQ(Frames("Query", 2, 2, 26), 72);  // nothing left to take in
  EXPECT_EQ(Frames("WAIT"), 0);
  EXPECT_EQ(Frames("Clock", 26), 1);
}

// "Init" goes on to the names without a handler, so like "WAIT" it pumps the windows once: with
// the animation paused it holds there until the user steps.
TEST_F(SuperCacheTest, InitAndUnknownNamesPumpOnceAndHoldWhilePaused) {
  animator->AlgoEvtRegister("SOMETHING", "d");
  for (const char* name : {"Init", "WAIT", "SOMETHING"}) {
    SCOPED_TRACE(name);
    run_control().paused = 1;
    int idle = 0;
    platform::headless::set_idle_hook([&idle] {
      if (++idle == 5) request_step();
    });
    EXPECT_EQ(std::string(name) == "SOMETHING" ? Frames(name, 3) : Frames(name), 0);
    EXPECT_GE(idle, 5);
    EXPECT_EQ(run_control().step_requested, 0);  // the one pump took the step
    platform::headless::set_idle_hook(nullptr);
  }
  EXPECT_TRUE(view().open);
}

TEST_F(SuperCacheTest, RecordColoursFollowTheClock) {
  StartScene(0);
  struct Case {
    int timeNumber, clock;
    const char* color;
  };
  for (const Case c : {Case{30, 18, "#ffffff"}, Case{30, 19, "#00ff00"}, Case{30, 20, "#00f100"},
                       Case{30, 30, "#006500"}, Case{30, 31, "#000000"}, Case{48, 36, "#ffffff"},
                       Case{48, 37, "#00ff00"}, Case{48, 48, "#006500"}, Case{0, 0, "#006500"}}) {
    SCOPED_TRACE(testing::Message() << "time number " << c.timeNumber << " at clock " << c.clock);
    Frames("Input", 4, 3, c.timeNumber);
    Frames("Colors", 4, 3, c.clock);
    Rectangle* record = view().records[4][3];
    EXPECT_EQ(color_of(record), c.color);
    EXPECT_EQ(text_of(view().recordTexts[4][3]), std::to_string(c.timeNumber));
    // The recolouring keeps the record where it was, with its size.
    double x = 0, y = 0, w = 0, h = 0, fill = 0;
    record->GetValues(nullptr, nullptr, &x, &y, &w, &h, nullptr, &fill);
    EXPECT_NEAR(x, 4.04 * 0.0625 + 0.3, kEps);
    EXPECT_NEAR(y, 3.04 * 0.075 + 0.35, kEps);
    EXPECT_NEAR(w, 0.05, kEps);
    EXPECT_NEAR(h, 0.06, kEps);
    EXPECT_EQ(fill, 1.0);
  }
}

TEST_F(SuperCacheTest, SceneEventsWithoutAScene) {
  // Before "Init" the view is not open: "Ready" cannot build anything.
  EXPECT_EQ(Frames("Ready", 0), 0);
  EXPECT_FALSE(view().SceneReady());
  Frames("Init");
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Frames("Input", 0, 0, 5), 0);
    EXPECT_EQ(Frames("Colors", 0, 0, 5), 0);
    EXPECT_EQ(Frames("Clock", 25), 0);
    EXPECT_EQ(Frames("Query", 0, 0, 5), 0);
  }
  EXPECT_EQ(changePending, 0);
  EXPECT_EQ(Frames("Ready", 0), 10);
  // Records and queries outside the scene are passed over too.
  for (const auto& [i, j] : {std::pair{8, 0}, std::pair{-1, 0}, std::pair{0, 4}, std::pair{0, -1}}) {
    EXPECT_EQ(Frames("Input", i, j, 5), 0);
    EXPECT_EQ(Frames("Colors", i, j, 5), 0);
  }
  EXPECT_EQ(Frames("Query", 0, 10, 5), 0);
  EXPECT_EQ(Frames("Query", 0, -1, 5), 0);
}

TEST_F(SuperCacheTest, QueryCopiesTheColumnAndParksIt) {
  StartScene(3);
  const int numbers[4] = {40, 7, 18, 0};
  for (int r = 0; r < 4; ++r) {
    Frames("Input", 3, r, numbers[r]);
    Frames("Colors", 3, r, 6);
  }
  const std::vector<std::string> colours = {"#ffffff", "#007300", "#ffffff", "#000000"};
  for (int k : {9, 0}) {
    SCOPED_TRACE(testing::Message() << "query " << k);
    Frames("Query", 3, k, 17 + k);
    const std::vector<AnimObject*> copy = members(querySets[k]);
    ASSERT_EQ(copy.size(), 8u);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(color_of(static_cast<Rectangle*>(copy[r])), colours[r]);
      EXPECT_EQ(text_of(copy[4 + r]), std::to_string(numbers[r]));
    }
    const Location corner = where(querySets[k], PART_SW);
    EXPECT_NEAR(corner.x(), 0.1 * k + 0.02, kEps);
    EXPECT_NEAR(corner.y(), 0.0, kEps);
    EXPECT_TRUE(view().queryLabels[k]->IsOriginated());
    const Location label = where(view().queryLabels[k], PART_CENTER);
    EXPECT_NEAR(label.x(), 0.1 * k + 0.033, kEps);
    EXPECT_NEAR(label.y(), 0.3, kEps);
    EXPECT_EQ(text_of(view().queryLabels[k]), "t = " + std::to_string(17 + k));
  }
  EXPECT_NEAR(where(querySets[9], PART_SW).x(), 0.92, kEps);
  // The copies keep what the column showed while the cache goes on changing.
  Frames("Input", 3, 0, 1);
  Frames("Colors", 3, 0, 0);
  EXPECT_EQ(color_of(view().records[3][0]), "#007300");
  EXPECT_EQ(color_of(static_cast<Rectangle*>(members(querySets[9])[0])), "#ffffff");
  EXPECT_EQ(text_of(members(querySets[9])[4]), "40");
}

// Records, after every frame of a query, which of the four outlines show red.
void note_red_outlines(View* view, int, void* data) {
  auto* frames = static_cast<std::vector<std::string>*>(data);
  auto* cache = static_cast<SuperCacheView*>(view);
  std::string red;
  for (int m = 0; m < OUTLINE_COUNT; ++m) {
    red += color_index_of(cache->outlines[m]) == load_color("red") ? 'R' : '-';
  }
  frames->push_back(red);
}

TEST_F(SuperCacheTest, OutlinesBlinkOneAfterAnother) {
  StartScene(1);
  std::vector<std::string> frames;
  for (int f = 0; f < 32; ++f) view().AddTimerCallback(view().time + f, note_red_outlines, &frames);
  Frames("Query", 1, 0, 3);
  std::vector<std::string> expected;
  for (int f = 0; f < 32; ++f) {
    std::string red = "----";
    if (f % 2 == 0) red[f / 8] = 'R';
    expected.push_back(red);
  }
  EXPECT_EQ(frames, expected);
  for (int m = 0; m < OUTLINE_COUNT; ++m) EXPECT_EQ(color_index_of(view().outlines[m]), load_color("tan"));
}

TEST_F(SuperCacheTest, AColumnBeyondTheCacheIsTheLastColumn) {
  StartScene(8);
  double x = 0;
  view().columnMarker->GetValues(nullptr, nullptr, &x, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NEAR(x, 0.0625 * 7 + 0.297, kEps);
  for (int r = 0; r < 4; ++r) Frames("Input", 7, r, 10 + r);
  Frames("Query", 8, 0, 0);
  const std::vector<AnimObject*> copy = members(querySets[0]);
  ASSERT_EQ(copy.size(), 8u);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(text_of(copy[4 + r]), std::to_string(10 + r));
}

TEST_F(SuperCacheTest, TheChangedRecordEntersTheCacheOnce) {
  StartScene(5);
  for (int r = 0; r < 4; ++r) Frames("Input", 5, r, 3 + r);
  // Until the change, the changed cell is tan on tan.
  EXPECT_EQ(color_index_of(view().changedCell), load_color("tan"));
  Frames("Clock", 25);
  EXPECT_EQ(changePending, 1);
  EXPECT_EQ(color_index_of(view().changedCell), load_color("blue"));
  EXPECT_EQ(text_of(view().changedText), "41");
  const Location dbCell = where(view().database[3][0], PART_SW);
  EXPECT_NEAR(where(view().changedCell, PART_SW).x(), dbCell.x(), kEps);
  EXPECT_NEAR(where(view().changedCell, PART_SW).y(), dbCell.y(), kEps);
  EXPECT_EQ(text_of(view().clockText), "25");

  EXPECT_EQ(Frames("Query", 5, 0, 30), 94);
  EXPECT_EQ(changePending, 0);
  EXPECT_EQ(view().changedCell->GetImpl(), nullptr);  // deleted once it arrived
  EXPECT_EQ(view().changedText->GetImpl(), nullptr);
  EXPECT_EQ(view().records[5][2]->GetUserValue(), 41);
  EXPECT_EQ(text_of(view().recordTexts[5][2]), "41");
  EXPECT_EQ(color_of(view().records[5][2]), "#00ff00");  // time number 41 at clock 30
  const std::vector<AnimObject*> copy = members(querySets[0]);
  ASSERT_EQ(copy.size(), 8u);
  EXPECT_EQ(text_of(copy[6]), "41");
  EXPECT_EQ(text_of(copy[4]), "3");

  EXPECT_EQ(Frames("Query", 5, 1, 31), 72);
  EXPECT_EQ(text_of(members(querySets[1])[6]), "41");
}

// The changed record's moves are measured from the cell's corner, so the cell lands exactly on
// its targets even when its label reaches beyond it (here it is pushed off below and left).
TEST_F(SuperCacheTest, TheChangedCellLandsOnItsTargetsWhereverItsLabelIs) {
  StartScene(6);
  const double off[] = {-0.05};
  const Action shove("MOVE", 1, off, off);
  const int frames = view().changedText->Program(view().time, &shove);
  view().time = view().Animate(view().time, frames);
  ASSERT_LT(where(view().changedText, PART_SW).x(), where(view().changedCell, PART_SW).x());

  Frames("Clock", 25);
  EXPECT_NEAR(where(view().changedCell, PART_SW).x(), where(view().database[3][0], PART_SW).x(), kEps);
  EXPECT_NEAR(where(view().changedCell, PART_SW).y(), where(view().database[3][0], PART_SW).y(), kEps);

  // The query deletes the cell once it has arrived: look at it in the last frame of the move.
  Location landed(0.0, 0.0);
  view().AddTimerCallback(view().time + 32 + 20 - 1, [](View* v, int, void* data) {
    *static_cast<Location*>(data) = where(static_cast<SuperCacheView*>(v)->changedCell, PART_SW);
  }, &landed);
  Frames("Query", 6, 0, 26);
  EXPECT_NEAR(landed.x(), where(view().records[6][2], PART_SW).x(), kEps);
  EXPECT_NEAR(landed.y(), where(view().records[6][2], PART_SW).y(), kEps);
}

TEST_F(SuperCacheTest, PictureOfTheNewScene) {
  StartScene(2);
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 4; ++r) {
      Frames("Input", c, r, (c * 4 + r) * 3 % 49);
      Frames("Colors", c, r, 0);
    }
  }
  Frames("Clock", 0);
  EXPECT_TRUE(matches_reference(shown_picture(view()), "tests/programs/timequery/new_scene.png"));
}

}  // namespace
