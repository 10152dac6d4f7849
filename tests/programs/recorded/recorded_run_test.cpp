// depthwalk recorded as a user records it (--headless --record FILE, typed from an example file),
// against what its view window showed after each frame of the same run, read from the window
// itself: GIF and PNG frames must be the same pictures exactly, the GIF the same bytes every
// time, and the videos must hold one frame per animation frame at 60 a second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/frame_observers.h"
#include "framework/core/view.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/program_main.h"
#include "framework/shell/startup.h"
#include "platform/raster/png_io.h"
#include "programs/depthwalk/depth_first.h"
#include "programs/graph/graph_animator.h"
#include "tests/support/gif_frames.h"
#include "tests/support/picture_difference.h"
#include "tests/support/scratch_folder.h"

int program_main(int, char**) {
  static GraphAnimator animator;
  run_depth_first(animator);
}

namespace {

const char* const kExample = LUMEQ_SOURCE_DIR "/examples/graph-small.txt";

std::string scratch() { return scratch_folder::path("recorded"); }

std::string frame_name(const std::string& folder, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/%06d.png", number);
  return folder + name;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes what the view's drawing area shows after each animation frame, from the window's own
// pixels (which the host presents), as numbered PNG files.
class ShownFrames final : public FrameObserver {
 public:
  explicit ShownFrames(std::string folder) : folder_(std::move(folder)) {}
  void FramePresented(View& view, std::span<const platform::PixelRect>, const platform::Surface&) override {
    if (view.PresentingFrame() == NOT_A_FRAME) return;
    const platform::DrawContext* dc = view.window->drawingArea.drawContext();
    platform::Surface shown(view.pixelWidth, view.pixelHeight);
    platform::copy_surface_area(shown, 0, 0, shown.width(), shown.height(), *dc->surface, dc->origin_x,
                                dc->origin_y, shown.bounds());
    if (!platform::write_png(frame_name(folder_, ++count_), shown, true)) std::exit(4);
  }

 private:
  std::string folder_;
  int count_ = 0;
};

// The run, in a death test's child: ends with the program's own exit code.
[[noreturn]] void record_run(const std::string& record, const std::string& shown_folder) {
  const int input = open(kExample, O_RDONLY);
  if (input < 0 || dup2(input, 0) < 0) std::exit(5);
  if (!shown_folder.empty()) {
    mkdir(shown_folder.c_str(), 0777);
    AddFrameObserver(new ShownFrames(shown_folder));
  }
  std::string record_arg = record;
  char program[] = "depthwalk", headless[] = "--headless", option[] = "--record";
  char* argv[] = {program, headless, option, record_arg.data(), nullptr};
  run_startup(4, argv);
  std::exit(6);  // the run ends through program_exit
}

int count_frames(const std::string& folder) {
  int n = 0;
  while (access(frame_name(folder, n + 1).c_str(), F_OK) == 0) ++n;
  return n;
}

// ffprobe's reading of a video: frames and duration in seconds.
struct Probed {
  int frames = -1;
  double seconds = -1;
  std::string codec;
};
Probed probe(const std::string& path) {
  const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                              "stream=nb_read_frames,codec_name -show_entries format=duration -of "
                              "default=noprint_wrappers=1 '" + path + "' 2>&1";
  Probed p;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return p;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string l(line);
    if (l.rfind("nb_read_frames=", 0) == 0) p.frames = std::atoi(l.c_str() + 15);
    if (l.rfind("duration=", 0) == 0) p.seconds = std::atof(l.c_str() + 9);
    if (l.rfind("codec_name=", 0) == 0) p.codec = l.substr(11, l.size() - 12);
  }
  pclose(pipe);
  return p;
}

// How many of the frames 1 .. frames that picture(i) gives differ from what the window showed;
// the first few are reported.
template <typename Picture>
int frames_unlike_shown(const std::string& shown, int frames, Picture picture) {
  int wrong = 0;
  for (int i = 1; i <= frames; ++i) {
    platform::Surface want(0, 0);
    if (!platform::read_png(frame_name(shown, i), &want)) return -1;
    const long differ = ::picture::difference(picture(i), want).pixels;
    if (differ != 0 && wrong++ < 3) ADD_FAILURE() << "frame " << i << ": " << differ << " pixels differ";
  }
  return wrong;
}

// The default ("fast") death tests: the child is forked where the test stands, so it writes where
// the parent then looks. The parent starts no threads (only the children encode).
class RecordedRunDeathTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { std::filesystem::remove_all(scratch()); }
};

TEST_F(RecordedRunDeathTest, TheGifShowsExactlyWhatTheWindowShowedFrameByFrameAndIsTheSameEachTime) {
  const std::string gif = scratch() + "/run.gif";
  const std::string shown = scratch() + "/shown";
  EXPECT_EXIT(record_run(gif, shown), ::testing::ExitedWithCode(0), "");
  const int frames = count_frames(shown);
  ASSERT_GT(frames, 100);
  EXPECT_NE(access((gif + ".partial").c_str(), F_OK), 0) << "the temporary file is gone";
  const gif_frames::Decoded d = gif_frames::decode(gif);
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(static_cast<int>(d.pictures.size()), frames);
  EXPECT_EQ(frames_unlike_shown(shown, frames, [&](int i) { return d.pictures[i - 1]; }), 0);
  // 50 a second by default: every delay 2 hundredths, none that a player would stretch.
  long total = 0;
  for (int delay : d.delays) total += delay;
  EXPECT_EQ(total, frames * 2L);
  EXPECT_EQ(*std::min_element(d.delays.begin(), d.delays.end()), 2);

  const std::string again = scratch() + "/again.gif";
  EXPECT_EXIT(record_run(again, ""), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(bytes_of(gif) == bytes_of(again)) << "the same run gives the same bytes";
}

TEST_F(RecordedRunDeathTest, PngFramesAreExactlyWhatTheWindowShowed) {
  const std::string folder = scratch() + "/frames/";
  const std::string shown = scratch() + "/shown-png";
  EXPECT_EXIT(record_run(folder, shown), ::testing::ExitedWithCode(0), "");
  const int frames = count_frames(shown);
  ASSERT_GT(frames, 100);
  EXPECT_EQ(count_frames(scratch() + "/frames"), frames);
  EXPECT_EQ(frames_unlike_shown(shown, frames, [&](int i) {
              platform::Surface got(0, 0);
              platform::read_png(frame_name(scratch() + "/frames", i), &got);
              return got;
            }),
            0);
}

TEST_F(RecordedRunDeathTest, VideosHoldOneFramePerAnimationFrameAtSixtyASecond) {
  if (std::system("command -v ffprobe > /dev/null") != 0) GTEST_SKIP() << "needs ffprobe (scripts/setup installs ffmpeg)";
  const std::string shown = scratch() + "/shown-video";
  EXPECT_EXIT(record_run(scratch() + "/run.mp4", shown), ::testing::ExitedWithCode(0), "");
  const int frames = count_frames(shown);
  ASSERT_GT(frames, 100);
  EXPECT_EXIT(record_run(scratch() + "/run.webm", ""), ::testing::ExitedWithCode(0), "");
  for (const char* name : {"/run.mp4", "/run.webm"}) {
    const Probed p = probe(scratch() + name);
    EXPECT_EQ(p.codec, std::string(name) == "/run.mp4" ? "h264" : "vp9") << name;
    EXPECT_EQ(p.frames, frames) << name;
    EXPECT_NEAR(p.seconds, frames / 60.0, frames / 60.0 * 0.01) << name;
  }
}

}  // namespace
