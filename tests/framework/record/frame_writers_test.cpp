// The writers on their own: pictures handed to the GIF writer come back exactly from its file
// (changed parts, unchanged frames, more than 256 colours), with delays that add up to the
// frames' time; the same pictures give the same bytes; PNG frames come back exactly; a write
// that fails says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/record/frame_writer_internal.h"
#include "platform/raster/png_io.h"
#include "tests/support/gif_frames.h"
#include "tests/support/picture_difference.h"

namespace {

std::string temp_name(const std::string& stem) {
  return testing::TempDir() + "lumeq-writer-" + stem + "-" + std::to_string(getpid());
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A few pictures of a little animation: a square moving over a two-colour ground, then a frame
// that changes nothing, then one with a gradient of far more than 256 colours.
std::vector<platform::Surface> pictures(bool with_gradient) {
  std::vector<platform::Surface> out;
  platform::Surface p(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) p.set_pixel(x, y, y < 24 ? platform::rgb(250, 250, 250) : platform::rgb(10, 40, 200));
  }
  out.push_back(p);
  for (int step = 0; step < 5; ++step) {
    for (int y = 10; y < 20; ++y) {
      for (int x = 4 + step * 6; x < 14 + step * 6; ++x) p.set_pixel(x, y, platform::rgb(0, 200, 0));
    }
    out.push_back(p);
  }
  out.push_back(p);  // nothing changed
  if (with_gradient) {
    for (int y = 24; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) p.set_pixel(x, y, platform::rgb(x * 4, y * 5, (x * y) & 0xFF));
    }
    out.push_back(p);
  }
  return out;
}

bool write_all(FrameWriter& writer, const std::string& path, const std::vector<platform::Surface>& frames,
               std::string* error) {
  if (!writer.Open(path, RecordSettings{frames[0].width(), frames[0].height(), 60}, error)) return false;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The writer may only look where the service says things changed: hand it the whole picture
    // each time, as after a redraw, so its own search for what changed is tested too.
    if (!writer.AddFrame(frames[i], frames[i].bounds(), static_cast<std::int64_t>(i), error)) return false;
  }
  return writer.Finish(static_cast<std::int64_t>(frames.size()), error);
}

TEST(GifWriter, GivesBackEveryPictureExactlyWithDelaysThatAddUpToTheFrames) {
  const std::vector<platform::Surface> frames = pictures(false);
  const std::string path = temp_name("exact.gif");
  std::string error;
  auto writer = make_gif_writer();
  ASSERT_TRUE(write_all(*writer, path, frames, &error)) << error;
  const gif_frames::Decoded d = gif_frames::decode(path);
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(d.pictures.size(), frames.size());
  int total = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(picture::difference(d.pictures[i], frames[i]).pixels, 0) << "frame " << i;
    total += d.delays[i];
  }
  // 7 frames at 60 a second: 11.67 hundredths, kept within one hundredth.
  EXPECT_NEAR(total, 700.0 / 60.0, 1.0);
  EXPECT_EQ(writer->BytesWritten(), static_cast<std::int64_t>(bytes_of(path).size()));
  std::remove(path.c_str());
}

TEST(GifWriter, ThousandsOfFramesKeepTheirTotalDurationWithinOnePercent) {
  platform::Surface p(8, 8);
  const std::string path = temp_name("long.gif");
  std::string error;
  auto writer = make_gif_writer();
  ASSERT_TRUE(writer->Open(path, RecordSettings{8, 8, 60}, &error)) << error;
  const int frames = 6000;
  for (int i = 0; i < frames; ++i) {
    p.set_pixel(i % 8, (i / 8) % 8, platform::rgb(i & 0xFF, 0, 0));
    ASSERT_TRUE(writer->AddFrame(p, p.bounds(), i, &error)) << error;
  }
  ASSERT_TRUE(writer->Finish(frames, &error)) << error;
  const gif_frames::Decoded d = gif_frames::decode(path);
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(static_cast<int>(d.delays.size()), frames);
  long total = 0;
  for (int delay : d.delays) total += delay;
  EXPECT_NEAR(static_cast<double>(total), frames * 100.0 / 60.0, frames * 100.0 / 60.0 * 0.01);
  std::remove(path.c_str());
}

TEST(GifWriter, AFrameOfMoreThan256ColoursIsQuantisedCloselyAndTheSameEachTime) {
  const std::vector<platform::Surface> frames = pictures(true);
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    const std::string path = temp_name("many-" + std::to_string(run) + ".gif");
    std::string error;
    auto writer = make_gif_writer();
    ASSERT_TRUE(write_all(*writer, path, frames, &error)) << error;
    bytes[run] = bytes_of(path);
    const gif_frames::Decoded d = gif_frames::decode(path);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.pictures.size(), frames.size());
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
      EXPECT_EQ(picture::difference(d.pictures[i], frames[i]).pixels, 0) << "frame " << i;
    }
    // The gradient: every channel of every pixel close to what it was.
    const platform::Surface& got = d.pictures.back();
    const platform::Surface& want = frames.back();
    int worst = 0;
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) {
        const platform::ColorValue a = got.pixel(x, y), b = want.pixel(x, y);
        worst = std::max({worst, std::abs(platform::red_of(a) - platform::red_of(b)),
                          std::abs(platform::green_of(a) - platform::green_of(b)),
                          std::abs(platform::blue_of(a) - platform::blue_of(b))});
      }
    }
    EXPECT_LE(worst, 48);
    std::remove(path.c_str());
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(PngFramesWriter, WritesEachPictureWholeAndNumbered) {
  const std::vector<platform::Surface> frames = pictures(true);
  const std::string folder = temp_name("frames");
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  std::string error;
  auto writer = make_png_frames_writer();
  ASSERT_TRUE(write_all(*writer, folder, frames, &error)) << error;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", static_cast<int>(i) + 1);
    platform::Surface read(0, 0);
    ASSERT_TRUE(platform::read_png(folder + name, &read)) << name;
    EXPECT_EQ(picture::difference(read, frames[i]).pixels, 0) << name;
    std::remove((folder + name).c_str());
  }
  rmdir(folder.c_str());
}

TEST(FrameWriters, AFullDiskIsAFailureThatSaysSo) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::vector<platform::Surface> frames = pictures(false);
  for (auto make : {make_gif_writer, make_mp4_writer, make_webm_writer}) {
    auto writer = make();
    std::string error;
    EXPECT_FALSE(write_all(*writer, "/dev/full", frames, &error));
    EXPECT_EQ(error.rfind("cannot write /dev/full: ", 0), 0u) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  }
}

}  // namespace
