// Recordings on screen: a termination signal during the animation finishes the file with the
// frames so far, puts it in place and ends the program with the signal's status; a view resized
// during a recording loses nothing without a word: grown, it goes on in a file of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "framework/record/recording.h"
#include "platform/raster/png_io.h"
#include "tests/support/gif_frames.h"
#include "tests/e2e/support/recorded_file.h"
#include "tests/e2e/support/session.h"

namespace {

std::string frame_name(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.png", number);
  return name;
}

class OnScreenSignal
    : public e2e::OnScreen<::testing::TestWithParam<std::tuple<int, const char*>>> {};

TEST_P(OnScreenSignal, FinishesTheFileWithTheFramesSoFarAndEndsWithTheSignalsStatus) {
  const auto [signal_number, name] = GetParam();
  if (std::system("command -v ffprobe > /dev/null") != 0) GTEST_SKIP() << "needs ffprobe (scripts/setup installs ffmpeg)";
  const std::string dir = testing::TempDir() + "lumeq-onscreen-signal-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string target = dir + "/" + name;
  // At the speed a person watches, the search of the small graph takes many seconds.
  e2e::Session s("depthwalk", std::string(LUMEQ_SOURCE_DIR) + "/examples/graph-small.txt", true,
                 e2e::StandardStreams::Files, {"--start", "--record", target});
  ASSERT_NE(s.wait_for_view("GraphView: Depth First Search"), 0u) << s.run.err();
  // Frames come 60 a second from here on; a video's first bytes may wait in its muxer's buffer,
  // so the time is what tells that some were recorded.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  kill(s.run.pid(), signal_number);
  const std::optional<int> code = s.run.wait_exit(60000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 128 + signal_number) << s.run.err();
  EXPECT_EQ(e2e::unfinished(target), "");
  EXPECT_EQ(e2e::partial_names(dir), std::vector<std::string>{});
  EXPECT_NE(s.run.err().find("depthwalk: wrote " + target + ": "), std::string::npos) << s.run.err();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, OnScreenSignal,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP),
                                            ::testing::Values("run.gif", "run.mp4", "run.webm", "frames/")));

class OnScreenRecording : public e2e::OnScreen<> {};

TEST_F(OnScreenRecording, AViewResizedDuringTheRecordingLosesNothingWithoutAWord) {
  const std::string dir = testing::TempDir() + "lumeq-onscreen-resize-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const struct {
    std::string name;
    int grow_x, grow_y;
  } cases[] = {{"frames/", 80, 40}, {"run.gif", 80, 40}, {"run.mp4", 80, 40}, {"small.gif", -60, -30}};
  for (const auto& c : cases) {
    const std::string target = dir + "/" + c.name;
    e2e::Session s("depthwalk", std::string(LUMEQ_SOURCE_DIR) + "/examples/graph-small.txt", true,
                   e2e::StandardStreams::Files, {"--start", "--record", target});
    const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
    ASSERT_NE(view, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::optional<e2e::Geometry> before = e2e::window_geometry(view);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(e2e::server().resize(view, before->width + c.grow_x, before->height + c.grow_y));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(s.quit(), std::optional<int>(0)) << s.run.err();
    const std::string err = s.run.err();
    if (c.name == "frames/") {
      // Each frame is the whole picture at the size the view had then.
      platform::Surface first(0, 0), last(0, 0);
      ASSERT_TRUE(platform::read_png(target + "000001.png", &first));
      int n = 1;
      while (std::filesystem::exists(target + frame_name(n + 1))) ++n;
      ASSERT_TRUE(platform::read_png(target + frame_name(n), &last));
      EXPECT_EQ(last.width(), first.width() + c.grow_x) << n << " frames";
      EXPECT_EQ(last.height(), first.height() + c.grow_y);
    } else if (c.grow_x > 0) {
      // The file ends where the view grew, and the view goes on, whole, in a file of its own.
      const std::string next = recording_path_for_view(target, 2);
      EXPECT_NE(err.find("the view of " + target + " grew to "), std::string::npos) << err;
      EXPECT_NE(err.find("goes on in " + next + "\n"), std::string::npos) << err;
      EXPECT_NE(err.find("depthwalk: wrote " + target + ": "), std::string::npos) << err;
      EXPECT_NE(err.find("depthwalk: wrote " + next + ": "), std::string::npos) << err;
      EXPECT_EQ(e2e::unfinished(target), "");
      EXPECT_EQ(e2e::unfinished(next), "");
      if (c.name == "run.gif") {
        const gif_frames::Decoded a = gif_frames::decode(target), b = gif_frames::decode(next);
        ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
        EXPECT_EQ(b.pictures.front().width(), a.pictures.front().width() + c.grow_x);
        EXPECT_EQ(b.pictures.front().height(), a.pictures.front().height() + c.grow_y);
      }
    } else {
      // A smaller view fits the file's size: one file, the picture in its corner.
      EXPECT_EQ(err.find("grew to"), std::string::npos) << err;
      EXPECT_EQ(e2e::unfinished(target), "");
      EXPECT_FALSE(std::filesystem::exists(recording_path_for_view(target, 2)));
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
