// A whole timequery run on the headless host, from the typed seed to the endless "WAIT" loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/anim_object.h"
#include "framework/core/location.h"
#include "framework/graphics/drawable.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/set.h"
#include "framework/objects/text.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "programs/timequery/query_animator.h"
#include "programs/timequery/time_query.h"
#include "tests/programs/timequery/event_log.h"
#include "tests/support/shown_picture.h"
#include "tests/support/exact_picture.h"
#include "tests/support/reference_image.h"
#include "tests/support/running_run_control.h"

namespace {

constexpr int kSeed = 30414;  // queries column 0 and launches its last query at clock 48

QueryAnimator* animator = nullptr;

std::string text_of(AnimObject* object) {
  auto* impl = dynamic_cast<TextImpl*>(object->GetImpl());
  return impl != nullptr ? impl->text : "<no text>";
}

std::string point(AnimObject* object, int part) {
  Location* at = object->Locate(part);
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f", at->x(), at->y());
  delete at;
  return text;
}

// What the scene ended with, one line per fact, for the parent process to compare.
void report() {
  SuperCacheView& view = animator->view;
  std::string out = "FRAMES " + std::to_string(view.time) + "\n";
  for (int k = 0; k < QUERY_COUNT; ++k) {
    out += "COPY " + std::to_string(k);
    if (querySets[k] == nullptr || view.queryLabels[k] == nullptr) {
      out += " missing\n";
      continue;
    }
    out += " at " + point(querySets[k], PART_SW) + " shows";
    int member = 0;
    for (RelationNode* n = querySets[k]->GetRelations(); n != nullptr; n = n->next, ++member) {
      if (member >= CACHE_ROWS) out += " " + text_of(n->object);
    }
    out += " label " + point(view.queryLabels[k], PART_CENTER) + " " + text_of(view.queryLabels[k]);
    out += view.queryLabels[k]->IsOriginated() ? " shown\n" : " hidden\n";
  }
  out += "RECORD 2 shows " + text_of(view.recordTexts[0][2]) + " value " +
         std::to_string(view.records[0][2]->GetUserValue()) + "\n";
  const auto image =
      matches_reference(shown_picture(view), "tests/programs/timequery/final_scene.png");
  out += image ? "IMAGE matches\n" : std::string("IMAGE differs: ") + image.message() + "\n";
  std::fputs(out.c_str(), stderr);
}

[[noreturn]] void run_whole() {
  run_control_test::run_frames_back_to_back();
  console_open(0, 0, 600, 400);
  static const std::string input = std::to_string(kSeed) + "\n";
  console_set_input_text(input.c_str());
  animator = new QueryAnimator();
  // The driver never returns: its "WAIT" loop pumps the windows, and the first idle moment in
  // it ends the run with the report.
  platform::headless::set_idle_hook([] {
    if (std::strcmp(animator->eventName, "WAIT") != 0) return;
    report();
    std::fflush(stderr);
    std::_Exit(0);
  });
  run_time_queries(*animator);
}

// A whole run of the seed in which every frame's picture is compared with a full redraw of it.
[[noreturn]] void run_exact(int seed) {
  run_control_test::run_frames_back_to_back();
  console_open(0, 0, 600, 400);
  static std::string input;
  input = std::to_string(seed) + "\n";
  console_set_input_text(input.c_str());
  animator = new QueryAnimator();
  exact_picture::watch(animator->view);
  platform::headless::set_idle_hook([] {
    if (std::strcmp(animator->eventName, "WAIT") == 0) {
      std::fprintf(stderr, "%s\n", exact_picture::report().c_str());
      std::fflush(stderr);
      std::_Exit(0);
    }
    exact_picture::rearm();
  });
  run_time_queries(*animator);
}

TEST(TimeQueryWholeRunDeathTest, EveryFrameEqualsAFullRedraw) {
  EventLog log;
  register_query_events(log);
  simulate_queries(log, 1);
  const std::string expected = "EXACT: " + std::to_string(frame_budget(log.events)) +
                               " frames, 0 differ (first at frame -1, 0 pixels in all)";
  EXPECT_EXIT(run_exact(1), testing::ExitedWithCode(0), testing::HasSubstr(expected));
}

TEST(TimeQueryWholeRunDeathTest, EndsWithTheCopiesInARowAndTheChangedRecordTakenIn) {
  // The same seed's events, from the driver alone, give what the scene must end with.
  EventLog log;
  register_query_events(log);
  simulate_queries(log, kSeed);
  int column = -1;
  int numbers[CACHE_ROWS] = {};
  std::vector<int> clocks;
  for (const LoggedEvent& e : log.events) {
    if (e.name == "Ready") column = e.a;
    if (e.name == "Input" && e.a == column) numbers[e.b] = e.c;
    if (e.name == "Query") clocks.push_back(e.c);
  }
  ASSERT_EQ(column, 0);
  ASSERT_EQ(clocks.size(), 10u);
  ASSERT_EQ(clocks.back(), 48);

  std::string expected = "FRAMES " + std::to_string(frame_budget(log.events)) + "\n";
  for (int k = 0; k < QUERY_COUNT; ++k) {
    char place[128];
    std::snprintf(place, sizeof place, "COPY %d at %.6f 0.000000 shows", k, 0.1 * k + 0.02);
    expected += place;
    for (int r = 0; r < CACHE_ROWS; ++r) {
      // Queries from clock 25 on see the changed record's 41 in row 2.
      expected += " " + std::to_string(r == 2 && clocks[k] >= 25 ? 41 : numbers[r]);
    }
    std::snprintf(place, sizeof place, " label %.6f 0.300000 t = %d shown\n", 0.1 * k + 0.033, clocks[k]);
    expected += place;
  }
  expected += "RECORD 2 shows 41 value 41\nIMAGE matches\n";
  EXPECT_EXIT(run_whole(), testing::ExitedWithCode(0), testing::HasSubstr(expected));
}

}  // namespace
