// timequery as a user runs it on a real X display: the seed from a file, the view at its requested
// size, Start, and the final scene shown on screen pixel for pixel as the headless whole run
// draws it; then Quit.
#include <gtest/gtest.h>

#include <string>

#include "platform/raster/png_io.h"
#include "platform/window/window.h"
#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::server;

constexpr const char* kTitle = "Queries on Time Sensitive Data Using a Super Cached Data Base";
// The seed of the headless whole run, whose final picture is the reference.
constexpr const char* kSeedLine = "30414\n";
constexpr const char* kReference = "tests/programs/timequery/final_scene.png";

TEST(TimequeryOnScreen, RunsFromTheTypedSeedToTheFinalSceneAndQuits) {
  if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
  ASSERT_TRUE(server().started()) << server().error();
  platform::Surface reference(0, 0);
  ASSERT_TRUE(platform::read_png(std::string(LUMEQ_SOURCE_DIR) + "/" + kReference, &reference));

  e2e::Session s("timequery", e2e::write_temp_file(kSeedLine));
  ASSERT_NE(s.panel, 0u);
  const xvfb::XWindowId view = s.wait_for_view(kTitle);
  ASSERT_NE(view, 0u);
  // Requested as 800 x 800 outside, at the default place.
  const std::optional<e2e::Geometry> g = e2e::window_geometry(view);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->x, 5);
  EXPECT_EQ(g->y, 110);
  EXPECT_EQ(g->width, 800 - 2 * platform::FRAME_SIZING_BORDER);
  EXPECT_EQ(g->height, 800 - 2 * platform::FRAME_SIZING_BORDER - platform::FRAME_CAPTION);

  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  const std::string kept = e2e::wait_for_reference(view, reference, 120000, "timequery");
  EXPECT_EQ(kept, "") << "the final scene never showed; last shot: " << kept;
  s.expect_quits_cleanly();
}

}  // namespace
