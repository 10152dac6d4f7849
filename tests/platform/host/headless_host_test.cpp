// The headless host itself: its virtual clock, the key events its typing makes, PNG read-back,
// and the reset that isolates tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/process/process.h"
#include "platform/raster/png_io.h"
#include "platform/window/window.h"

namespace {

namespace pw = platform;
namespace hl = platform::headless;

// One key message as the window procedure received it: message tells press from release, key is
// the first parameter and character the second.
struct Key {
  unsigned message;
  pw::MessageParam key;
  pw::MessageParam character;
};
// At file level because the window procedure is a plain function with no fixture to reach; SetUp
// must therefore empty both between tests.
std::vector<Key> keys;
bool destroyed = false;

// Records before it passes a message on, so the default handling still runs for keys and
// destruction. Only painting is answered here in full.
pw::MessageParam key_recorder(pw::Window* w, unsigned m, pw::MessageParam wp, pw::MessageParam lp) {
  if (m == pw::MSG_KEYDOWN || m == pw::MSG_KEYUP) keys.push_back({m, wp, lp});
  if (m == pw::MSG_DESTROY) destroyed = true;
  if (m == pw::MSG_PAINT) {
    pw::DrawContext* dc = pw::begin_paint(w);
    // Red grows by 10 per column, so pixel (3, 0) is rgb(30, 20, 30), the value the read-back
    // tests look for.
    for (int x = 0; x < 4; ++x) dc->surface->set_pixel(dc->origin_x + x, dc->origin_y, pw::rgb(10 * x, 20, 30));
    // The pixels are written straight to the surface, so the changed area is reported by hand.
    // Right and bottom are exclusive: origin + 4 covers columns 0 to 3.
    dc->damage->damaged({dc->origin_x, dc->origin_y, dc->origin_x + 4, dc->origin_y + 1});
    pw::end_paint(w, dc);
    return 0;
  }
  return pw::default_window_proc(w, m, wp, lp);
}

class HeadlessHost : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    pw::WindowClass c;
    c.name = "KeyRecorder";
    c.procedure = key_recorder;
    pw::register_window_class(c);
    keys.clear();
    destroyed = false;
    window = pw::create_window("KeyRecorder", "k", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE, 0, 0, 48, 48,
                               nullptr, 0, nullptr);
    // Lets the first paint happen now, so that a test body starts with a drawn window and an empty
    // queue.
    hl::run_pending();
  }
  void TearDown() override { hl::reset(); }
  pw::Window* window = nullptr;
};

TEST_F(HeadlessHost, SleepingMovesTheVirtualClockOnly) {
  const std::uint64_t start = pw::monotonic_ms();
  pw::sleep_ms(250);
  // Adds nothing to the clock, so the total below stays 250 rather than 245.
  pw::sleep_ms(-5);  // nonsense is ignored
  EXPECT_EQ(pw::monotonic_ms() - start, 250u);
  EXPECT_EQ(hl::clock_ms(), pw::monotonic_ms());
}

TEST_F(HeadlessHost, TypedTextBecomesKeyCodesCarryingTheirCharacters) {
  hl::type_text("a1 \b\n");
  hl::run_pending();
  // The key code is the capital even for a small 'a', and the line feed arrives as Return with
  // character 13, not 10.
  const std::vector<std::pair<int, int>> expected{
      {'A', 'a'}, {'1', '1'}, {pw::KEY_SPACE, ' '}, {pw::KEY_BACKSPACE, 8}, {pw::KEY_RETURN, 13}};
  // Each character gives a press and then a release: five characters make ten records, the press
  // at 2 * i and the release at 2 * i + 1.
  ASSERT_EQ(keys.size(), 2 * expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(keys[2 * i].message, pw::MSG_KEYDOWN);
    EXPECT_EQ(keys[2 * i + 1].message, pw::MSG_KEYUP);
    EXPECT_EQ(keys[2 * i].key, expected[i].first) << i;
    EXPECT_EQ(keys[2 * i].character, expected[i].second) << i;
  }
}

TEST_F(HeadlessHost, PixelsReadBackAsPng) {
  const std::string path = std::string(LUMEQ_BINARY_DIR) + "/headless_host_test.png";
  ASSERT_TRUE(hl::write_png(window, path));
  pw::Surface back(0, 0);
  ASSERT_TRUE(pw::read_png(path, &back));
  // The 48-pixel window less its frame: the picture holds the client area only.
  EXPECT_EQ(back.width(), 40);
  EXPECT_EQ(back.pixel(3, 0), pw::rgb(30, 20, 30));
  std::remove(path.c_str());
  EXPECT_FALSE(hl::write_png(nullptr, path)) << "no window, no picture";
}

constexpr pw::PixelRect kFirstPixel{0, 0, 1, 1};

TEST_F(HeadlessHost, WithoutReadBackPresentsAreCountedButNotKept) {
  pw::host().set_read_back(false);
  EXPECT_EQ(hl::pixels(window).width(), 0) << "what was kept goes at once";
  const int frames = hl::presented_frames(window);
  const std::int64_t pixels = hl::presented_pixels_total();
  pw::invalidate_window(window, nullptr, false);
  hl::run_pending();
  EXPECT_EQ(hl::presented_frames(window), frames + 1);
  EXPECT_GT(hl::presented_pixels_total(), pixels);
  EXPECT_EQ(hl::pixels(window).width(), 0);
  // Read back once more, the next present gives the whole picture, not only what it presents.
  pw::host().set_read_back(true);
  // Only pixel (0, 0) is invalidated, yet the checks below look at the full width and at (3, 0),
  // which lies outside it.
  pw::invalidate_window(window, &kFirstPixel, false);
  hl::run_pending();
  const pw::Surface shown = hl::pixels(window);
  EXPECT_EQ(shown.width(), 40);
  EXPECT_EQ(shown.pixel(3, 0), pw::rgb(30, 20, 30));
}

TEST_F(HeadlessHost, ResetDestroysWindowsAndForgetsPendingState) {
  // The hook fails the test if it is ever run, which the peek at the end would give it the chance
  // to do.
  hl::set_idle_hook([] { FAIL() << "the hook must be gone"; });
  pw::post_quit_message(1);
  hl::type_text("x");
  hl::reset();
  // Set only by the destroy message, so reset has to deliver it to the window procedure and not
  // just drop the window.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(pw::is_window(window));
  EXPECT_EQ(hl::presented_frames_total(), 0);
  pw::Message m;
  // Neither the quit request nor the typed key may be left in the queue.
  EXPECT_FALSE(pw::peek_message(&m));
}

}  // namespace
