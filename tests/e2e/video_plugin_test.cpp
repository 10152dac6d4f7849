// The video encoders live in a plugin that a program opens only to record a video: the programs
// do not link them, a copy of a program with no plugin to be found still records GIFs, and
// asked for a video it says in one line what is missing and records nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/support/program_run.h"

namespace {

constexpr int kTimeoutMs = 120000;

std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

TEST(VideoPlugin, TheProgramsDoNotLinkTheEncoders) {
  for (const char* program : {"depthwalk", "breadthwalk", "timequery"}) {
    const std::string libraries = command_output("ldd " + e2e::binary(program));
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* encoder : {"libavcodec", "libavformat", "libavutil", "libx264", "libvpx"}) {
      EXPECT_EQ(libraries.find(encoder), std::string::npos) << program << " links " << encoder;
    }
  }
}

TEST(VideoPlugin, FoundBesideTheProgramElseAVideoIsRefusedInOneLineAndAGifIsStillWritten) {
  const std::string dir = testing::TempDir() + "lumeq-video-plugin-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/bin");
  // A copy of the program in a tree of its own, where the plugin is looked for first.
  const std::string copy = dir + "/bin/depthwalk";
  std::filesystem::copy_file(e2e::binary("depthwalk"), copy);
  const std::string folder = dir + "/bin/../" LUMEQ_PLUGIN_DIR;
  const std::string input = std::string(LUMEQ_SOURCE_DIR) + "/examples/graph-small.txt";
  const std::string video = dir + "/run.mp4";
  const std::string refused = "depthwalk: cannot record to \"" + video + "\": ";
  {
    e2e::ProgramRun run(copy, input, {"--headless", "--record", video}, false);
    ASSERT_EQ(run.wait_exit(kTimeoutMs), 2) << run.err();
    EXPECT_EQ(run.err(), refused + "the video encoders are not installed (lumeq-video.so, looked for in " + folder +
                             ", " LUMEQ_PLUGIN_INSTALLED ")\n");
    EXPECT_FALSE(std::filesystem::exists(video));
  }
  {
    e2e::ProgramRun run(copy, input, {"--headless", "--record", dir + "/run.gif"}, false);
    ASSERT_EQ(run.wait_exit(kTimeoutMs), 0) << run.err();
    EXPECT_GT(std::filesystem::file_size(dir + "/run.gif"), 0u);
  }
  std::filesystem::create_directories(folder);
  {
    // Something of that name that is no library.
    std::FILE* f = std::fopen((folder + "/lumeq-video.so").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a library\n", f);
    std::fclose(f);
    e2e::ProgramRun run(copy, input, {"--headless", "--record", video}, false);
    ASSERT_EQ(run.wait_exit(kTimeoutMs), 2) << run.err();
    const std::string err = run.err();
    EXPECT_EQ(err.rfind(refused + "the video encoders cannot be loaded: " + folder + "/lumeq-video.so: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  {
    std::filesystem::copy_file(std::string(LUMEQ_BINARY_DIR) + "/" LUMEQ_PLUGIN_DIR "/lumeq-video.so",
                               folder + "/lumeq-video.so", std::filesystem::copy_options::overwrite_existing);
    e2e::ProgramRun run(copy, input, {"--headless", "--record", video}, false);
    ASSERT_EQ(run.wait_exit(kTimeoutMs), 0) << run.err();
    EXPECT_GT(std::filesystem::file_size(video), 0u);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
