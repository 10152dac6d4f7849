// Painting: paint order, clipping of children, erasing, the frame of bordered children, held
// contexts, and damage presented exactly once.
#include <gtest/gtest.h>

#include "platform/raster/raster.h"
#include "platform/window/window_host_internal.h"
#include "tests/platform/window/window_test_fixture.h"
#include "tests/support/picture_difference.h"

namespace window_test {
namespace {

namespace pw = platform;
namespace hl = platform::headless;
using Painting = WindowTest;

constexpr pw::ColorValue kRed = pw::rgb(255, 0, 0);
constexpr pw::ColorValue kBlue = pw::rgb(0, 0, 255);
constexpr pw::ColorValue kGreen = pw::rgb(0, 255, 0);
// Reaches far past the 200 x 100 client area on every side, so a fill with it is limited only by
// the context's own clipping, and a clip that is too wide shows up as stray pixels.
constexpr pw::PixelRect kEverything{-100000, -100000, 100000, 100000};

void fill(pw::DrawContext* dc, const pw::PixelRect& r, pw::ColorValue c) {
  pw::fill_rect(*dc, r, pw::Brush{pw::BrushStyle::Solid, c, {}});
}

// Writes pixels directly rather than through fill_rect, so an expected picture does not depend on
// the drawing code under test. Right and bottom are excluded, and nothing is clipped here: callers
// pass rectangles that lie within the surface.
void fill_rect_of(pw::Surface& s, const pw::PixelRect& r, pw::ColorValue c) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) s.set_pixel(x, y, c);
  }
}

// Sizes are reported first, because a pixel position means little between pictures of different
// sizes. std::hex comes after the coordinates, so these print in decimal and only the two colours
// in hexadecimal.
testing::AssertionResult same_pixels(const pw::Surface& actual, const pw::Surface& expected) {
  const picture::Difference d = picture::difference(actual, expected);
  if (d.none()) return testing::AssertionSuccess();
  if (d.sizes_differ) {
    return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                       << expected.width() << "x" << expected.height();
  }
  return testing::AssertionFailure() << d.pixels << " pixels differ; first at (" << d.first_x << ", " << d.first_y
                                     << "): " << std::hex << actual.pixel(d.first_x, d.first_y) << " instead of "
                                     << expected.pixel(d.first_x, d.first_y);
}

// Windows that paint their whole client area in one colour, far beyond their bounds.
std::optional<MessageParam> paint_in(Window* w, unsigned m, const std::vector<std::pair<Window*, pw::ColorValue>>& colours) {
  // An empty result means the helper has not answered the message, which also holds for a paint of
  // a window that is not in the list; 0 means it has painted.
  if (m != pw::MSG_PAINT) return std::nullopt;
  for (const auto& [win, colour] : colours) {
    if (win != w) continue;
    pw::DrawContext* dc = pw::begin_paint(w);
    fill(dc, kEverything, colour);
    pw::end_paint(w, dc);
    return 0;
  }
  return std::nullopt;
}

TEST_F(Painting, ChildrenPaintWithinTheirOwnAndTheirAncestorsClientAreas) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);  // client 200 x 100
  Window* panel = child(w, 10, 10, 50, 40, 1, pw::STYLE_BORDER);          // client (11, 11) 48 x 38
  Window* inner = child(panel, 30, 20, 40, 40, 2);                        // sticks out of the panel
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) {
    return paint_in(win, m, {{panel, kBlue}, {inner, kRed}});
  };
  hl::run_pending();
  pw::DrawContext* dc = pw::get_dc(w);
  fill(dc, kEverything, kGreen);  // whatever was there before: the repaint must cover it all
  pw::release_dc(w, dc);
  pw::invalidate_window(w, nullptr, true);
  hl::run_pending();
  pw::Surface expected(200, 100);
  expected.fill(kBackground);
  // The outer rectangle: 50 x 40 from (10, 10) ends at (60, 50). A border one pixel wide leaves
  // the 48 x 38 client area that the blue fill below covers.
  fill_rect_of(expected, {10, 10, 60, 50}, 0);  // the border: black
  fill_rect_of(expected, {11, 11, 59, 49}, kBlue);
  // The inner window's origin is relative to the panel's client area: 11 + 30 = 41 and 11 + 20 =
  // 31. Its 40 x 40 would reach (81, 71), but the panel's client area cuts it off at (59, 49).
  fill_rect_of(expected, {41, 31, 59, 49}, kRed);
  EXPECT_TRUE(same_pixels(hl::pixels(w), expected));
}

TEST_F(Painting, ParentsRepaintBeforeTheChildrenInTheInvalidArea) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* a = child(w, 0, 0, 50, 50, 1);
  Window* a1 = child(a, 10, 10, 10, 10, 2);
  Window* b = child(w, 100, 0, 50, 50, 3);
  const std::vector<std::pair<Window*, std::string>> names{{w, "w"}, {a, "a"}, {a1, "a1"}, {b, "b"}};
  hl::run_pending();
  struct Case {
    pw::PixelRect area;
    std::vector<std::string> painted;
  };
  // The areas are in the client coordinates of w. The second lies only in b, which spans x 100 to
  // 150; the third touches a but stops short of a1, which starts at (10, 10); the fourth meets no
  // child. The first also fixes the order: a1 directly after its parent a, and before a's sibling
  // b.
  const Case cases[] = {
      {{0, 0, 200, 100}, {"w:PAINT", "a:PAINT", "a1:PAINT", "b:PAINT"}},
      {{120, 10, 130, 20}, {"w:PAINT", "b:PAINT"}},
      {{0, 0, 5, 5}, {"w:PAINT", "a:PAINT"}},
      {{60, 60, 70, 70}, {"w:PAINT"}},
  };
  for (const Case& c : cases) {
    recorded().clear();
    pw::invalidate_window(w, &c.area, true);
    hl::run_pending();
    EXPECT_EQ(trace(names, {pw::MSG_PAINT}), c.painted) << c.area.left << "," << c.area.top;
  }
  recorded().clear();
  // Only a is invalidated, so w must not appear in the trace, while a1 inside it must.
  pw::invalidate_window(a, nullptr, false);
  pw::update_window(a);
  EXPECT_EQ(trace(names, {pw::MSG_PAINT}), (std::vector<std::string>{"a:PAINT", "a1:PAINT"}))
      << "update paints at once, before any peek";
}

TEST_F(Painting, ErasingLeavesTheChildrenAlone) {
  // A child that never erases keeps what was drawn into it when its parent repaints (the
  // drawing areas rely on it).
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* area = child(w, 20, 20, 30, 30);
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    // Claims the erase as handled without drawing anything. The green could not survive the
    // parent's repaint if the area were filled with the background instead.
    if (win == area && m == pw::MSG_ERASEBKGND) return 0;
    return std::nullopt;
  };
  hl::run_pending();
  pw::DrawContext* dc = pw::get_dc(area);
  fill(dc, kEverything, kGreen);
  pw::invalidate_window(w, nullptr, true);
  hl::run_pending();
  pw::release_dc(area, dc);
  pw::Surface expected(200, 100);
  expected.fill(kBackground);
  fill_rect_of(expected, {20, 20, 50, 50}, kGreen);
  EXPECT_TRUE(same_pixels(hl::pixels(w), expected));
}

TEST_F(Painting, DamageIsPresentedAtTheNextPeekAndOnlyOnce) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 50, 50, 40, 40);
  hl::run_pending();
  const int frames = hl::presented_frames(w);
  const std::int64_t pixels = hl::presented_pixels_total();
  pw::DrawContext* dc = pw::get_dc(c);
  // The child sits at (50, 50), so its (2, 3) is (52, 53) in the top-level window, the pixel
  // checked below.
  fill(dc, {2, 3, 12, 13}, kRed);
  fill(dc, {4, 5, 6, 7}, kBlue);  // inside the first: no extra copying
  // The two surfaces are compared on purpose: drawing reaches the back buffer at once, while the
  // host's pixels change only when pending work runs.
  EXPECT_EQ(hl::pixels(w).pixel(52, 53), kBackground) << "not shown before a peek";
  EXPECT_EQ(pw::back_buffer_of(w)->pixel(52, 53), kRed) << "but drawn";
  hl::run_pending();
  EXPECT_EQ(hl::pixels(w).pixel(52, 53), kRed);
  EXPECT_EQ(hl::pixels(w).pixel(54, 55), kBlue);
  EXPECT_EQ(hl::presented_frames(w), frames + 1);
  // The red square is 10 x 10 = 100 pixels. The 2 x 2 blue one lies within it and must not add 4
  // more.
  EXPECT_EQ(hl::presented_pixels_total() - pixels, 100);
  hl::run_pending();
  EXPECT_EQ(hl::presented_frames(w), frames + 1) << "nothing new: nothing presented";
  hl::expose(w);
  hl::run_pending();
  EXPECT_EQ(hl::presented_frames(w), frames + 2);
  EXPECT_EQ(hl::presented_pixels_total() - pixels, 100 + 200 * 100) << "expose presents everything";
  pw::release_dc(c, dc);
}

TEST_F(Painting, HiddenWindowsDrawNothingVisible) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 40, 40);
  hl::run_pending();
  pw::DrawContext* dc = pw::get_dc(c);
  pw::show_window(c, pw::ShowCommand::Hide);
  // Lets the parent repaint the place the child has left, so that the background is there before
  // the held context tries to draw over it.
  hl::run_pending();
  fill(dc, kEverything, kRed);
  EXPECT_EQ(pw::back_buffer_of(w)->pixel(1, 1), kBackground);
  pw::show_window(c, pw::ShowCommand::Show);
  fill(dc, {0, 0, 1, 1}, kRed);
  EXPECT_EQ(pw::back_buffer_of(w)->pixel(0, 0), kRed) << "drawing again once shown";

  // No pending work has run since the child was shown and drawn into, so there is damage waiting
  // when the top-level window is hidden. The unchanged count thus shows that hiding holds it back.
  const int frames = hl::presented_frames(w);
  pw::show_window(w, pw::ShowCommand::Hide);
  fill(dc, kEverything, kRed);
  hl::run_pending();
  EXPECT_EQ(hl::presented_frames(w), frames) << "a hidden top-level window is not presented";
  pw::release_dc(c, dc);
}

TEST_F(Painting, HeldContextsFollowTheWindowAndOutliveIt) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 40, 40);
  hl::run_pending();
  pw::DrawContext* dc = pw::get_dc(c);
  // The context was obtained at the old place and size. The fill after the move must land on (100,
  // 50) to (109, 59) and leave the old corner (0, 0) alone.
  pw::move_window(c, 100, 50, 10, 10, false);
  fill(dc, kEverything, kRed);
  const pw::Surface& back = *pw::back_buffer_of(w);
  EXPECT_EQ(back.pixel(100, 50), kRed);
  EXPECT_EQ(back.pixel(109, 59), kRed);
  EXPECT_EQ(back.pixel(110, 59), kBackground) << "clipped to the new size";
  EXPECT_EQ(back.pixel(0, 0), kBackground);

  hl::resize(w, 300, 150);
  hl::run_pending();
  // The back buffer is asked for again, since the resize may have replaced it; the reference taken
  // above is not used past that point.
  EXPECT_EQ(dc->surface, pw::back_buffer_of(w));
  pw::destroy_window(w);
  fill(dc, kEverything, kRed);  // the window is gone: draws nothing, does not crash
  pw::release_dc(c, dc);
}

TEST_F(Painting, BeginPaintClipsToTheInvalidArea) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) { return paint_in(win, m, {{w, kRed}}); };
  hl::run_pending();
  // The first pass has made the whole client area red. The handler now fills just as widely in
  // blue, so any blue outside the invalid part would be a clipping error.
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) { return paint_in(win, m, {{w, kBlue}}); };
  const pw::PixelRect part{10, 10, 20, 30};
  pw::invalidate_window(w, &part, false);
  hl::run_pending();
  pw::Surface expected(200, 100);
  expected.fill(kRed);
  fill_rect_of(expected, part, kBlue);
  EXPECT_TRUE(same_pixels(hl::pixels(w), expected));
}

// A scroll moves the pixels within the area only, leaves the rows it uncovers as they were, and
// carries what was invalid there along with the pixels; an area that does not all show is made
// invalid instead.
TEST_F(Painting, ScrollingMovesPixelsAndWhatIsInvalidAlong) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);  // client 200 x 100
  Window* c = child(w, 0, 0, 100, 60, 1);
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) { return paint_in(win, m, {{c, kRed}}); };
  hl::run_pending();
  pw::DrawContext* dc = pw::get_dc(c);
  // Six bands of 10 rows, with blue values 0, 40, 80, 120, 160 and 200, make it possible to tell
  // where each row of pixels ends up.
  for (int row = 0; row < 6; ++row) fill(dc, {0, row * 10, 100, row * 10 + 10}, pw::rgb(0, 0, 40 * row));
  pw::release_dc(c, dc);
  const pw::PixelRect pending{0, 40, 30, 50};
  pw::invalidate_window(c, &pending, false);
  pw::scroll_client(c, {0, 10, 80, 60}, -20);
  // The pending rows 40 to 50 move up by 20 to rows 20 to 30. The rectangle around both places is
  // rows 20 to 50, so the rows between them are repainted too.
  EXPECT_EQ(pw::invalid_area(c), (pw::PixelRect{0, 20, 30, 50})) << "the pending rows, and where their pixels went";
  hl::run_pending();
  pw::Surface expected(200, 100);
  expected.fill(kBackground);
  for (int row = 0; row < 6; ++row) fill_rect_of(expected, {0, row * 10, 100, row * 10 + 10}, pw::rgb(0, 0, 40 * row));
  // Bands 3, 4 and 5 move to 1, 2 and 3, hence row + 2. Bands 4 and 5 also keep their old pixels,
  // and the columns from 80 on lie outside the scrolled area and do not move.
  for (int row = 1; row < 4; ++row) fill_rect_of(expected, {0, row * 10, 80, row * 10 + 10}, pw::rgb(0, 0, 40 * (row + 2)));
  fill_rect_of(expected, {0, 20, 30, 50}, kRed);  // repainted
  EXPECT_TRUE(same_pixels(hl::pixels(w), expected));

  pw::move_window(c, -30, 0, 100, 60, false);  // its left part is off the parent
  // Pending paints are finished first, so that the invalid area checked below comes from the
  // scroll alone.
  hl::run_pending();
  pw::scroll_client(c, {0, 0, 100, 60}, 10);
  EXPECT_EQ(pw::invalid_area(c), (pw::PixelRect{0, 0, 100, 60}));
}

}  // namespace
}  // namespace window_test
