// The timeline on a real X display: --timeline opens it below the view, a click on its bar shows
// the frame at that place exactly as the recording of the run has it, and T in the panel hides
// and shows it.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/raster/png_io.h"
#include "tests/e2e/support/recorded_file.h"
#include "tests/e2e/support/session.h"
#include "tests/support/picture_difference.h"

namespace {

using e2e::server;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;  // the tests' server

void pause_ms(int ms) { poll(nullptr, 0, ms); }

bool visible(const std::string& title) { return server().find_window(title, 0).has_value(); }

// The view's picture in a shot of its window: inside the one-pixel border, at the top left.
platform::Surface picture_of(const platform::Surface& shot, int width, int height) {
  platform::Surface part(width, height);
  for (int y = 0; y < height && y + 1 < shot.height(); ++y) {
    for (int x = 0; x < width && x + 1 < shot.width(); ++x) part.set_pixel(x, y, shot.pixel(x + 1, y + 1));
  }
  return part;
}

class TimelineOnScreen : public e2e::OnScreen<> {};

TEST_F(TimelineOnScreen, AClickOnTheBarShowsTheRecordedFrameAndTHidesAndShowsIt) {
  const std::string dir = testing::TempDir() + "lumeq-timeline-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  e2e::Session s("depthwalk", std::string(LUMEQ_SOURCE_DIR) + "/examples/graph-small.txt", true,
                 e2e::StandardStreams::Files, {"--start", "--timeline", "--record", dir + "/frames/"});
  const xvfb::XWindowId view = s.wait_for_view("GraphView: Depth First Search");
  ASSERT_NE(view, 0u) << s.run.err();
  const std::optional<xvfb::XWindowId> timeline = server().find_window("Timeline", 5000);
  ASSERT_TRUE(timeline.has_value());
  const std::optional<e2e::Geometry> at = e2e::window_geometry(*timeline);
  const std::optional<e2e::Geometry> view_at = e2e::window_geometry(view);
  ASSERT_TRUE(at && view_at);
  EXPECT_GE(at->y, view_at->y + view_at->height) << "below the view";

  // Some frames on, a click at 40% of the bar pauses the run and shows that frame.
  ASSERT_TRUE(e2e::wait_for_first_bytes(dir, 15000));
  pause_ms(1000);
  const int left = e2e::kCharWidth, columns = at->width - 2 * e2e::kCharWidth - 1;
  const int x = left + columns * 2 / 5;
  ASSERT_TRUE(server().click_in(*timeline, x, at->height / 2));
  pause_ms(300);
  const std::optional<platform::Surface> shown = e2e::settled_shot(view);
  ASSERT_TRUE(shown.has_value());

  // T in the panel hides it and shows it again.
  ASSERT_TRUE(server().click_in(s.panel, 2, 2));
  ASSERT_EQ(server().run({"xdotool", "key", "t"}).status, 0);
  EXPECT_TRUE(s.wait_until_gone("Timeline"));
  ASSERT_EQ(server().run({"xdotool", "key", "t"}).status, 0);
  EXPECT_TRUE(server().find_window("Timeline", 3000).has_value());
  EXPECT_TRUE(visible("Lumeq for Windows"));
  EXPECT_EQ(s.quit(), 0);

  // Paused since the click, so the recording ends with the newest frame the bar had. The
  // recording holds the animation frames: its 000001.png is frame 1, the picture after one frame.
  auto png = [&](std::int64_t k) {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.png", static_cast<int>(k));
    return dir + "/frames/" + name;
  };
  std::int64_t newest = 0;
  while (std::filesystem::exists(png(newest + 1))) ++newest;
  ASSERT_GT(newest, 3);
  const std::int64_t frame = (std::int64_t{x - left} * newest + columns / 2) / columns;
  platform::Surface recorded_frame(0, 0);
  ASSERT_TRUE(platform::read_png(png(frame), &recorded_frame));
  const platform::Surface view_part = picture_of(*shown, recorded_frame.width(), recorded_frame.height());
  EXPECT_TRUE(picture::same(view_part, recorded_frame))
      << "frame " << frame << " of " << newest << ": " << e2e::keep_shot(view_part, "timeline-click");
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

// timequery's view is tall: the timeline goes where it fits on the screen, over no view.
TEST_F(TimelineOnScreen, BesideATallViewItStaysOnTheScreenAndCoversNoView) {
  e2e::Session s("timequery", std::string(LUMEQ_SOURCE_DIR) + "/examples/timequery-seed-1.txt", true,
                 e2e::StandardStreams::Files, {"--timeline"});
  const xvfb::XWindowId view = s.wait_for_view("Queries on Time Sensitive Data Using a Super Cached Data Base");
  ASSERT_NE(view, 0u) << s.run.err();
  const std::optional<xvfb::XWindowId> timeline = server().find_window("Timeline", 5000);
  ASSERT_TRUE(timeline.has_value());
  const std::optional<e2e::Geometry> at = e2e::window_geometry(*timeline);
  const std::optional<e2e::Geometry> v = e2e::window_geometry(view);
  ASSERT_TRUE(at && v);
  EXPECT_GE(at->x, 0);
  EXPECT_GE(at->y, 0);
  EXPECT_LE(at->x + at->width, kScreenWidth);
  EXPECT_LE(at->y + at->height, kScreenHeight);
  const bool apart = at->x >= v->x + v->width || v->x >= at->x + at->width || at->y >= v->y + v->height ||
                     v->y >= at->y + at->height;
  EXPECT_TRUE(apart) << "timeline at " << at->x << "," << at->y << " " << at->width << "x" << at->height
                     << ", view at " << v->x << "," << v->y << " " << v->width << "x" << v->height;
  EXPECT_EQ(s.quit(), 0);
}

}  // namespace
