// Recordings on screen: a termination signal during the animation finishes the file with the
// frames so far, puts it in place and ends the program with the signal's status.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/e2e/support/recorded_file.h"
#include "tests/e2e/support/session.h"

namespace {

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

}  // namespace
