// The example program as built against the installed framework (PackageInstallAndBuild), run as
// a user runs it on a real X display: its numbers typed in from its input file, Start, the
// sorted bars shown pixel for pixel as the headless whole run draws them, then Quit.
#include <gtest/gtest.h>

#include <string>

#include "platform/raster/png_io.h"
#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::server;

// Relative to the build's bin/ folder, where the session looks for programs.
constexpr const char* kInstalledBuild = "../package-test/build/bubblesort";
constexpr const char* kReference = "tests/examples/bubblesort_final.png";

TEST(InstalledExampleOnScreen, SortsToTheReferencePictureAndQuits) {
  if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
  ASSERT_TRUE(server().started()) << server().error();
  platform::Surface reference(0, 0);
  ASSERT_TRUE(platform::read_png(std::string(LUMEQ_SOURCE_DIR) + "/" + kReference, &reference));

  e2e::Session s(kInstalledBuild, std::string(LUMEQ_SOURCE_DIR) + "/examples/bubblesort/numbers.txt");
  ASSERT_NE(s.panel, 0u) << "the installed build did not start";
  const xvfb::XWindowId view = s.wait_for_view("Bubble sort");
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  const std::string kept = e2e::wait_for_reference(view, reference, 60000, "installed-bubblesort");
  EXPECT_EQ(kept, "") << "the sorted bars never showed; last shot: " << kept;
  s.expect_quits_cleanly();
}

}  // namespace
