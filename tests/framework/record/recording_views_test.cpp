// The recording service with several views: one file per view that shows an animation frame,
// numbered in the order they first do, each holding exactly its own view's frames; none for a
// view that never animates; all finished when the program ends through program_exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/view.h"
#include "framework/record/recording.h"
#include "framework/shell/print.h"
#include "tests/framework/core/test_kind.h"
#include "tests/support/gif_frames.h"
#include "tests/support/running_run_control.h"

namespace {

std::string scratch() {
  static const std::string dir = testing::TempDir() + "lumeq-views-" + std::to_string(getpid());
  return dir;
}

// In the death test's child: three views, of which the second and third animate (the third first).
[[noreturn]] void record_three_views(const std::string& path) {
  run_control_test::run_frames_back_to_back();
  std::string error;
  if (!start_recording(RecordingRequest{path, 60}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(3);
  }
  auto* idle = new View;
  auto* second = new View;
  auto* third = new View;
  idle->Open("idle", COORDS_FIXED, 300, 200);
  second->Open("second", COORDS_FIXED, 400, 300);
  third->Open("third", COORDS_FIXED, 250, 250);
  auto* a = new Box(second, 0.1, 0.1, 0.2, 0.2, 3);
  auto* b = new Box(third, 0.5, 0.5, 0.3, 0.1, 5);
  a->Originate(0);
  b->Originate(0);
  third->Animate(0, 4);
  second->Animate(0, 7);
  third->Animate(4, 2);
  program_exit(0);
}

TEST(RecordingViewsDeathTest, EachAnimatedViewHasItsOwnFileInTheOrderItFirstShowedAFrame) {
  mkdir(scratch().c_str(), 0777);
  const std::string path = scratch() + "/views.gif";
  EXPECT_EXIT(record_three_views(path), ::testing::ExitedWithCode(0), "");
  const gif_frames::Decoded first = gif_frames::decode(path);       // the third view's
  const gif_frames::Decoded second = gif_frames::decode(scratch() + "/views-2.gif");
  ASSERT_TRUE(first.ok) << first.error;
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(first.pictures.size(), 6u);
  EXPECT_EQ(second.pictures.size(), 7u);
  EXPECT_LT(first.width, second.width) << "each file has its own view's size";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(scratch())) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"views-2.gif", "views.gif"})) << "no file for the idle view";
  std::filesystem::remove_all(scratch());
}

}  // namespace
