// Recordings that must not be lost or mixed up, headless: a termination signal finishes the file
// with the frames so far and ends with the signal's status; two programs recording to one name
// each write a whole recording of their own; a pipe without a reader is waited for without
// freezing; a link is written through; the last line says what was written, or that nothing was;
// a record scale enlarges exactly; the same run gives the same bytes; the console's text can be
// echoed to standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/raster/png_io.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/recorded_file.h"
#include "tests/support/gif_frames.h"

namespace {

constexpr int kTimeoutMs = 120000;

std::string example(const char* name) { return std::string(LUMEQ_SOURCE_DIR) + "/examples/" + name; }

// A fresh folder of the test's own.
std::string fresh_folder(const std::string& name) {
  const std::string dir = testing::TempDir() + "lumeq-recordings-" + std::to_string(getpid()) + "-" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

bool has_ffprobe() { return std::system("command -v ffprobe > /dev/null") == 0; }

// The last line of a text, without its end of line.
std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const std::size_t cut = t.rfind('\n');
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

class HeadlessSignal : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(HeadlessSignal, FinishesTheFileWithTheFramesSoFarAndEndsWithTheSignalsStatus) {
  const auto [signal_number, name] = GetParam();
  if (!has_ffprobe()) GTEST_SKIP() << "needs ffprobe (scripts/setup installs ffmpeg)";
  const std::string dir = fresh_folder(std::string("signal-") + std::to_string(signal_number) + "-" +
                                       (name[0] == 'f' ? "frames" : name + 4));
  const std::string target = dir + "/" + name;
  // The complete graph of 100 vertices records for a second or more: long enough to be caught.
  e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-complete-100.txt"),
                      {"--headless", "--record", target}, false);
  ASSERT_TRUE(e2e::wait_for_first_bytes(dir, kTimeoutMs)) << run.err();
  kill(run.pid(), signal_number);
  const std::optional<int> code = run.wait_exit(kTimeoutMs);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 128 + signal_number) << run.err();
  EXPECT_EQ(e2e::unfinished(target), "");
  EXPECT_EQ(e2e::partial_names(dir), std::vector<std::string>{});
  EXPECT_EQ(last_line(run.err()).rfind("depthwalk: wrote " + target + ": ", 0), 0u) << run.err();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessSignal,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP),
                                            ::testing::Values("run.gif", "run.mp4", "run.webm", "frames/")));

// Writes the file's lines to the pipe one at a time, with a pause after each.
void feed_slowly(int fd, const std::string& path, int pause_ms) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line += '\n';
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
}

TEST(Recordings, TwoProgramsRecordingToOneNameAtOnceNeverMixTheirFrames) {
  for (const std::string name : {"run.gif", "frames/"}) {
    const std::string dir = fresh_folder("two-" + name.substr(0, 3));
    const std::string target = dir + "/" + name;
    // Both read their input from a pipe fed slowly: both have made their recording's file before
    // either has its graph, and both then record the same animation side by side.
    std::vector<std::string> inputs{dir + "/in-a", dir + "/in-b"};
    for (const std::string& fifo : inputs) ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    e2e::ProgramRun a(e2e::binary("depthwalk"), inputs[0], {"--headless", "--record", target}, false);
    e2e::ProgramRun b(e2e::binary("depthwalk"), inputs[1], {"--headless", "--record", target}, false);
    const int fa = open(inputs[0].c_str(), O_WRONLY);
    const int fb = open(inputs[1].c_str(), O_WRONLY);
    ASSERT_GE(fa, 0);
    ASSERT_GE(fb, 0);
    std::thread feed_a([&] { feed_slowly(fa, example("graph-small.txt"), 15); });
    feed_slowly(fb, example("graph-small.txt"), 15);
    feed_a.join();
    close(fa);
    close(fb);
    const std::optional<int> code_a = a.wait_exit(kTimeoutMs), code_b = b.wait_exit(kTimeoutMs);
    ASSERT_TRUE(code_a && code_b);
    // A file: the name holds one whole recording, whichever came last. A folder: the first takes
    // the name; the second says it cannot, and where its frames are.
    std::smatch m;
    const std::regex wrote("wrote " + target + ": ([0-9]+) frames");
    const std::string said = *code_a == 0 ? a.err() : b.err();
    ASSERT_TRUE(std::regex_search(said, m, wrote)) << said;
    const int frames = std::stoi(m[1]);
    if (name == "run.gif") {
      EXPECT_EQ(*code_a, 0) << a.err();
      EXPECT_EQ(*code_b, 0) << b.err();
      if (has_ffprobe()) {
        EXPECT_EQ(e2e::probed_frames(target), frames);
      }
      EXPECT_EQ(e2e::unfinished(target), "");
    } else {
      EXPECT_TRUE(*code_a == 0 || *code_b == 0) << a.err() << b.err();
      const std::string& other = *code_a == 0 ? b.err() : a.err();
      if (*code_a != 0 || *code_b != 0) {
        EXPECT_NE(other.find("the folder is not empty (the frames are in "), std::string::npos) << other;
      }
      char last[32], beyond[32];
      std::snprintf(last, sizeof last, "%06d.png", frames);
      std::snprintf(beyond, sizeof beyond, "%06d.png", frames + 1);
      EXPECT_TRUE(std::filesystem::exists(target + last));
      EXPECT_FALSE(std::filesystem::exists(target + beyond));
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(Recordings, APipeWithoutAReaderIsWaitedForWithOneLineAndASignalEndsTheWait) {
  const std::string dir = fresh_folder("fifo");
  const std::string pipe_path = dir + "/out.gif";
  ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
  const auto wait_for_line = [](e2e::ProgramRun& run) {
    for (int i = 0; i < 2000 && run.err().find("waiting for a reader of") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return run.err();
  };
  {
    e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-small.txt"), {"--headless", "--record", pipe_path},
                        false);
    EXPECT_EQ(wait_for_line(run), "depthwalk: waiting for a reader of " + pipe_path + "\n");
    kill(run.pid(), SIGINT);
    EXPECT_EQ(run.wait_exit(10000), std::optional<int>(130));
  }
  {
    e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-small.txt"), {"--headless", "--record", pipe_path},
                        false);
    wait_for_line(run);
    // A reader that comes later gets the whole GIF.
    std::string got;
    std::thread reader([&] {
      const int fd = open(pipe_path.c_str(), O_RDONLY);
      char chunk[65536];
      for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, static_cast<std::size_t>(n));
      close(fd);
    });
    EXPECT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(0)) << run.err();
    reader.join();
    EXPECT_EQ(got.substr(0, 6), "GIF89a");
    EXPECT_EQ(got.empty() ? '?' : got.back(), ';');
  }
  std::filesystem::remove_all(dir);
}

TEST(Recordings, ALinkIsWrittenThroughToItsTarget) {
  const std::string dir = fresh_folder("link");
  std::filesystem::create_directories(dir + "/kept");
  const std::string link = dir + "/run.gif";
  ASSERT_EQ(symlink("kept/target.gif", link.c_str()), 0);
  e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-small.txt"), {"--headless", "--record", link}, false);
  EXPECT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(0)) << run.err();
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
  EXPECT_EQ(std::ifstream(dir + "/kept/target.gif", std::ios::binary).get(), 'G');
  EXPECT_EQ(e2e::partial_names(dir), std::vector<std::string>{});
  EXPECT_EQ(e2e::partial_names(dir + "/kept"), std::vector<std::string>{});
  std::filesystem::remove_all(dir);
}

TEST(Recordings, TheLastLineSaysWhatWasWrittenOrThatNothingWas) {
  const std::string dir = fresh_folder("summary");
  const struct {
    std::string input, name;
    int code;
    std::string line;  // a regular expression for the whole last line of standard error
  } cases[] = {
      {example("graph-small.txt"), "run.gif", 0,
       "depthwalk: wrote " + dir + "/run.gif: 4[0-9]{2} frames, [0-9]+\\.[0-9]{2} s at 50 fps, [0-9]+ KB"},
      {example("graph-small.txt"), "run.mp4", 0,
       "depthwalk: wrote " + dir + "/run.mp4: 4[0-9]{2} frames, [0-9]+\\.[0-9]{2} s at 60 fps, [0-9]+ KB"},
      // No view ever opens: the input ends while the program reads its graph.
      {"", "none.gif", 2, "depthwalk: recorded nothing to " + dir + "/none.gif: no view showed an animation frame"},
  };
  for (const auto& c : cases) {
    e2e::ProgramRun run(e2e::binary("depthwalk"), c.input, {"--headless", "--record", dir + "/" + c.name}, false);
    EXPECT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(c.code)) << run.err();
    EXPECT_TRUE(std::regex_match(last_line(run.err()), std::regex(c.line))) << run.err();
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.gif"));
  std::filesystem::remove_all(dir);
}

// The GIF of graph-small at the given options, decoded; every frame is its exact picture.
gif_frames::Decoded recorded_gif(const std::string& dir, std::vector<std::string> options) {
  const std::string gif = dir + "/run" + std::to_string(options.size()) + ".gif";
  options.insert(options.end(), {"--headless", "--record", gif});
  e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-small.txt"), options, false);
  EXPECT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(0)) << run.err();
  return gif_frames::decode(gif);
}

TEST(Recordings, ARecordScaleOfTwoIsEachFrameWithEveryPixelAsATwoByTwoBlock) {
  const std::string dir = fresh_folder("scale");
  const gif_frames::Decoded small = recorded_gif(dir, {});
  const gif_frames::Decoded big = recorded_gif(dir, {"--record-scale", "2"});
  ASSERT_TRUE(small.ok && big.ok) << small.error << big.error;
  ASSERT_GT(small.pictures.size(), 100u);
  ASSERT_EQ(big.pictures.size(), small.pictures.size());
  for (std::size_t n = 0; n < small.pictures.size(); ++n) {
    const platform::Surface& a = small.pictures[n];
    const platform::Surface& b = big.pictures[n];
    ASSERT_EQ(b.width(), a.width() * 2);
    ASSERT_EQ(b.height(), a.height() * 2);
    int wrong = 0;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) wrong += b.pixel(x, y) != a.pixel(x / 2, y / 2);
    }
    ASSERT_EQ(wrong, 0) << "frame " << n;
  }
  std::filesystem::remove_all(dir);
}

// The largest difference of any channel of any pixel.
int peak_error(const platform::Surface& a, const platform::Surface& b) {
  int worst = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const platform::ColorValue p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(platform::red_of(p) - platform::red_of(q)),
                        std::abs(platform::green_of(p) - platform::green_of(q)),
                        std::abs(platform::blue_of(p) - platform::blue_of(q))});
    }
  }
  return worst;
}

TEST(Recordings, CrispVideosKeepThinColouredLinesAndWebOnesPlayEverywhere) {
  if (!has_ffprobe()) GTEST_SKIP() << "needs ffmpeg (scripts/setup installs it)";
  const std::string dir = fresh_folder("quality");
  const gif_frames::Decoded exact = recorded_gif(dir, {});
  ASSERT_TRUE(exact.ok) << exact.error;
  const struct {
    const char* name;
    const char* quality;
    const char* pixels;  // the stream's pixel format
    int most;            // the largest error allowed on the frame compared (crisp: the rounding of
                         // 8-bit YUV both ways)
  } cases[] = {
      {"crisp.mp4", "crisp", "yuv444p", 8}, {"crisp.webm", "crisp", "yuv444p", 8},
      {"web.mp4", "web", "yuv420p", 255},   {"web.webm", "web", "yuv420p", 255},
  };
  for (const auto& c : cases) {
    const std::string video = dir + "/" + c.name;
    e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-small.txt"),
                        {"--headless", "--quality", c.quality, "--record", video}, false);
    ASSERT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(0)) << run.err();
    const std::string shot = video + "-240.png";
    const std::string probe = "ffprobe -v error -show_entries stream=pix_fmt -of csv=p=0 '" + video + "'";
    FILE* pipe = popen(probe.c_str(), "r");
    char format[32] = {};
    ASSERT_NE(std::fgets(format, sizeof format, pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(std::string(format), std::string(c.pixels) + "\n") << c.name;
    // Frame 240, where coloured lines of one pixel cross.
    const std::string extract = "ffmpeg -v error -i '" + video + "' -vf 'select=eq(n\\,240)' -frames:v 1 '" + shot + "'";
    ASSERT_EQ(std::system(extract.c_str()), 0) << extract;
    platform::Surface got(0, 0);
    ASSERT_TRUE(platform::read_png(shot, &got));
    const int error = peak_error(got, exact.pictures[240]);
    EXPECT_LE(error, c.most) << c.name;
    std::printf("[ QUALITY  ] %s: peak error %d of 255 on frame 240\n", c.name, error);
  }
  std::filesystem::remove_all(dir);
}

// Every file of the recording at path (the file itself, or each frame of a folder), in order.
std::vector<std::string> bytes_of_recording(const std::string& path) {
  std::vector<std::string> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& e : std::filesystem::directory_iterator(path)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(path);
  }
  std::vector<std::string> contents;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return contents;
}

TEST(Recordings, TheSameRunGivesTheSameBytesInEveryFormat) {
  // Encoded on several threads, and the containers' own identifiers: none may make a difference.
  const std::string dir = fresh_folder("same-bytes");
  for (const std::string name : {"run.gif", "run.mp4", "run.webm", "frames/"}) {
    std::vector<std::string> runs[2];
    for (int n = 0; n < 2; ++n) {
      const std::string target = dir + "/" + std::to_string(n) + name;
      e2e::ProgramRun run(e2e::binary("depthwalk"), example("graph-components.txt"), {"--headless", "--record", target},
                          false);
      ASSERT_EQ(run.wait_exit(kTimeoutMs), std::optional<int>(0)) << run.err();
      runs[n] = bytes_of_recording(target);
    }
    ASSERT_FALSE(runs[0].empty()) << name;
    EXPECT_TRUE(runs[0] == runs[1]) << name;
  }
  std::filesystem::remove_all(dir);
}

TEST(Recordings, TheConsoleOptionEchoesWhatTheConsoleShowsToStandardOutput) {
  e2e::ProgramRun echoed(e2e::binary("depthwalk"), example("graph-small.txt"), {"--headless", "--console"}, false);
  ASSERT_EQ(echoed.wait_exit(kTimeoutMs), std::optional<int>(0)) << echoed.err();
  // The prompts, and each line typed after its prompt, in the order the console shows them.
  const std::string out = echoed.out();
  const std::size_t vertices = out.find("How many vertices?");
  ASSERT_NE(vertices, std::string::npos) << out;
  const std::string want = "How many vertices?\n7\nEnter the locations\n0.2 0.3\n0.5 0.15\n";
  EXPECT_EQ(out.substr(vertices, want.size()), want);
  EXPECT_EQ(echoed.err(), "");
  e2e::ProgramRun plain(e2e::binary("depthwalk"), example("graph-small.txt"), {"--headless"}, false);
  ASSERT_EQ(plain.wait_exit(kTimeoutMs), std::optional<int>(0));
  EXPECT_EQ(plain.out(), "") << "without the option, nothing";
  e2e::ProgramRun on_screen(e2e::binary("depthwalk"), "", {"--console"}, false);
  EXPECT_EQ(on_screen.wait_exit(kTimeoutMs), std::optional<int>(2));
  EXPECT_EQ(on_screen.err(), "depthwalk: --console shows the console of a run without a display: it needs --headless\n");
}

}  // namespace
