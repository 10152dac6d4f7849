// Pixmaps, window drawables, and copies through the GC's clip rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "graphics_fixture.h"
#include "platform/window/window.h"

namespace {

using platform::rgb;

// Draws from one pixmap into another, and from the contents of each test's GC, to check which
// pixels a copy may touch. The source gives every position its own colour and the target starts in
// this one value, so a changed pixel shows both that it was written and where it came from. The
// value cannot collide with a source pixel: its bytes are 171, 205 and 239, while source bytes are
// 7 or below 100. Later tests cover the limit on clip rectangles, pixmap creation, and which
// window a drawable holds.
constexpr ColorValue kUntouched = 0x00ABCDEF;

ColorValue source_pixel(int x, int y) { return rgb(x, y, 7); }

class CopyAreaTest : public GraphicsTest {
 protected:
  // The base set-up has to run first, since it releases and rebuilds the GC and so drops any clip
  // left by an earlier test.
  void SetUp() override {
    GraphicsTest::SetUp();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) source.surface()->set_pixel(x, y, source_pixel(x, y));
    dest.surface()->fill(kUntouched);
  }

  // Pixels of dest that changed, after checking each holds what the copy put there.
  int copied(int destX, int destY, int srcX, int srcY) {
    int count = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const ColorValue p = dest.surface()->pixel(x, y);
        if (p == kUntouched) continue;
        ++count;
        EXPECT_EQ(p, source_pixel(srcX + x - destX, srcY + y - destY)) << x << "," << y;
      }
    }
    return count;
  }
  bool is_copied(int x, int y) { return dest.surface()->pixel(x, y) != kUntouched; }

  Pixmap source{100, 100};
  Pixmap dest{100, 100};
};

// The clip is given as an origin plus rectangles, and the origin is added to each rectangle. The
// target and source fields follow the argument order of Drawable::copyArea.
struct ClipCase {
  const char* what;
  int originX, originY;
  std::vector<ClipRect> rects;
  int destX, destY, width, height, srcX, srcY;
  int expected_pixels;
};

TEST_F(CopyAreaTest, CopiesOnlyThroughTheClipRectangles) {
  // A clip rectangle covers x to x + width inclusive, so width 4 gives 5 columns and width -1
  // gives none. The overlapping pair counts its shared 5x5 block once: 100 + 100 - 25 = 175. In
  // the offset case the clip spans 20..50 both ways and the target starts at (30, 40), leaving
  // columns 30..50 and rows 40..50, hence 21 * 11.
  const ClipCase cases[] = {
      {"one 4x4 rectangle is a 5x5 block", 0, 0, {{0, 0, 4, 4}}, 0, 0, 100, 100, 0, 0, 25},
      {"wholly outside the target", 0, 0, {{60, 60, 10, 10}}, 0, 0, 50, 50, 0, 0, 0},
      {"origin moves the rectangle", 10, 20, {{5, 5, 9, 9}}, 0, 0, 100, 100, 0, 0, 100},
      {"overlapping rectangles", 0, 0, {{0, 0, 9, 9}, {5, 5, 9, 9}}, 0, 0, 100, 100, 0, 0, 175},
      {"offset target and source", 0, 0, {{20, 20, 30, 30}}, 30, 40, 50, 30, 5, 6, 21 * 11},
      {"ends just before the target", 0, 0, {{0, 0, 9, 9}}, 10, 10, 20, 20, 10, 10, 0},
      {"its extra column and row meet the target", 0, 0, {{0, 0, 10, 10}}, 10, 10, 20, 20, 10, 10, 1},
      {"zero size still covers one pixel", 0, 0, {{50, 60, 0, 0}}, 0, 0, 100, 100, 0, 0, 1},
      {"negative size covers nothing", 0, 0, {{50, 60, -1, 5}}, 0, 0, 100, 100, 0, 0, 0},
      {"empty target", 0, 0, {{0, 0, 50, 50}}, 0, 0, 0, 10, 0, 0, 0},
      {"negative coordinates clip as geometry", 0, 0, {{-5, -5, 9, 9}}, 0, 0, 100, 100, 0, 0, 25},
      {"a width from int's far end ends at column 0", 0, 0, {{-INT_MAX, 0, INT_MAX, 4}}, 0, 0, 100, 100, 0, 0, 5},
      {"origin and corner past int's end", INT_MAX, INT_MAX, {{INT_MAX, INT_MAX, 4, 4}}, 0, 0, 100, 100, 0, 0, 0},
  };
  for (const ClipCase& c : cases) {
    // The pixmap is shared by all cases, so pixels left by the previous one would be counted
    // again.
    dest.surface()->fill(kUntouched);
    // The case is const, so its own data() would be a pointer to const; the copy supplies a
    // mutable array.
    std::vector<ClipRect> rects = c.rects;
    ASSERT_EQ(gcSetClipRectangles(gc(), c.originX, c.originY, rects.data(), static_cast<int>(rects.size()),
                                  CLIP_UNSORTED),
              1);
    // The result is 1 even for the cases where nothing is copied, so success says nothing about
    // how many pixels changed.
    EXPECT_EQ(dest.copyArea(gc(), c.destX, c.destY, c.width, c.height, &source, c.srcX, c.srcY), 1) << c.what;
    EXPECT_EQ(copied(c.destX, c.destY, c.srcX, c.srcY), c.expected_pixels) << c.what;
  }
}

TEST(ClipRectTest, ConvertsToAndFromThePixelsItCovers) {
  // Right and bottom are exclusive here, while a ClipRect stores one less than the pixel extent:
  // {-3, -4, 2, 2} is 5 by 6 pixels and becomes width 4, height 5. The round trip with origin 0
  // must give back the same rectangle.
  const platform::PixelRect rects[] = {{0, 0, 1, 1}, {5, 6, 15, 26}, {-3, -4, 2, 2}};
  for (const platform::PixelRect& r : rects) {
    const ClipRect c = clip_rect_covering(r);
    EXPECT_EQ(c.width, r.width() - 1);
    EXPECT_EQ(pixels_of_clip_rect(c, 0, 0), r);
    EXPECT_EQ(pixels_of_clip_rect(c, 7, -2), (platform::PixelRect{r.left + 7, r.top - 2, r.right + 7, r.bottom - 2}));
  }
  // Edges past int's range come to its ends rather than wrapping.
  EXPECT_EQ(pixels_of_clip_rect({INT_MAX, 0, INT_MAX, 0}, INT_MAX, 0), (platform::PixelRect{INT_MAX, 0, INT_MAX, 1}));
  // Left and right both clamp to INT_MIN, which leaves no columns, while height 0 still gives the
  // one row 0..1.
  EXPECT_EQ(pixels_of_clip_rect({INT_MIN, 0, 0, 0}, INT_MIN, 0), (platform::PixelRect{INT_MIN, 0, INT_MIN, 1}));
}

TEST_F(CopyAreaTest, TheBlockIsTheIntersectionNotTheRectangle) {
  // The clip spans 20..50 both ways and the target begins at (30, 40), so (30, 40) and (50, 50)
  // are the extreme corners copied. (51, 50) and (50, 51) lie in the target but past the clip;
  // (29, 45) lies in the clip but left of the target.
  ClipRect rect{20, 20, 30, 30};
  gcSetClipRectangles(gc(), 0, 0, &rect, 1, CLIP_UNSORTED);
  dest.copyArea(gc(), 30, 40, 50, 30, &source, 5, 6);
  EXPECT_TRUE(is_copied(30, 40));
  EXPECT_TRUE(is_copied(50, 50));
  EXPECT_FALSE(is_copied(51, 50));
  EXPECT_FALSE(is_copied(50, 51));
  EXPECT_FALSE(is_copied(29, 45));
}

// A freshly set-up GC has no clip rectangles, and a count of zero means no limit rather than
// nothing visible: 30 * 20 = 600 pixels.
TEST_F(CopyAreaTest, WithoutClippingTheWholeTargetIsCopied) {
  EXPECT_EQ(dest.copyArea(gc(), 10, 10, 30, 20, &source, 0, 0), 1);
  EXPECT_EQ(copied(10, 10, 0, 0), 600);

  // Setting rectangles and then mask 0 removes all clipping again.
  dest.surface()->fill(kUntouched);
  ClipRect rect{0, 0, 1, 1};
  gcSetClipRectangles(gc(), 0, 0, &rect, 1, CLIP_UNSORTED);
  EXPECT_EQ(gcSetClipMask(gc(), 0), 1);
  EXPECT_EQ(gc()->clipCount, 0);
  EXPECT_EQ(::copyArea(&source, &dest, gc(), 0, 0, 100, 100, 0, 0), 1);
  EXPECT_EQ(copied(0, 0, 0, 0), 10000);
}

// The free function takes source coordinates before the size and target coordinates last, unlike
// the member. All six values differ, so swapping a pair would change the count, the place or the
// colours.
TEST_F(CopyAreaTest, FreeCopyAreaPassesItsArgumentsInOrder) {
  // srcX, srcY, width, height, destX, destY
  EXPECT_EQ(::copyArea(&source, &dest, gc(), 7, 8, 3, 2, 50, 60), 1);
  EXPECT_EQ(copied(50, 60, 7, 8), 6);
  EXPECT_EQ(dest.surface()->pixel(50, 60), source_pixel(7, 8));
}

TEST_F(GraphicsTest, ClipMaskOtherThanZeroIsRefused) {
  ClipRect rect{1, 2, 3, 4};
  gcSetClipRectangles(gc(), 5, 6, &rect, 1, CLIP_UNSORTED);
  // A refused mask returns 0 and must leave the rectangles and origin set just before as they
  // were.
  EXPECT_EQ(gcSetClipMask(gc(), 3), 0);
  EXPECT_EQ(gc()->clipCount, 1);
  EXPECT_EQ(gc()->clipOriginX, 5);
  EXPECT_EQ(gc()->clipRects[0].height, 4);
}

// Ten is the largest count accepted; the next test shows that eleven ends the process.
TEST_F(GraphicsTest, TenClipRectanglesAreAccepted) {
  ClipRect rects[10];
  for (int i = 0; i < 10; ++i) rects[i] = ClipRect{i, i, 1, 1};
  EXPECT_EQ(gcSetClipRectangles(gc(), 0, 0, rects, 10, CLIP_UNSORTED), 1);
  EXPECT_EQ(gc()->clipCount, 10);
  EXPECT_EQ(gc()->clipRects[9].x, 9);
  EXPECT_EQ(take_messages(), "");
}

// EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be sent there.
void print_to_stderr(const char* text) { std::fputs(text, stderr); }

TEST(GraphicsDeathTest, ElevenClipRectanglesEndTheProgram) {
  // This style runs the test again from its start in a new process, so initGC() below is also
  // carried out in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  initGC();
  ClipRect rects[11] = {};
  // The observer is installed inside the statement, which runs in the child, so the parent's
  // observer stays as it was.
  EXPECT_EXIT(
      {
        set_graphics_message_observer(&print_to_stderr);
        gcSetClipRectangles(currentGC(), 0, 0, rects, 11, CLIP_UNSORTED);
      },
      ::testing::ExitedWithCode(255), "Exceeded the max number of clipping rectangles allowed\n");
}

TEST(Pixmap, HasTheRequestedSizeAndAContext) {
  Pixmap* pixmap = createPixmap(nullptr, 30, 20);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(pixmap->width(), 30);
  EXPECT_EQ(pixmap->height(), 20);
  ASSERT_NE(pixmap->drawContext(), nullptr);
  // The context must draw on the pixmap's own surface, or primitives and direct pixel access would
  // see different pictures.
  EXPECT_EQ(pixmap->drawContext()->surface, pixmap->surface());
  EXPECT_EQ(pixmap->drawContext()->background_mode, platform::BackgroundMode::Opaque);
  EXPECT_EQ(pixmap->drawContext()->poly_fill_mode, platform::PolyFillMode::Winding);
  destroyPixmap(pixmap);
  destroyPixmap(nullptr);
}

TEST_F(GraphicsTest, ADegeneratePixmapIsSafeToUse) {
  Pixmap* pixmap = createPixmap(nullptr, -5, 10);
  ASSERT_NE(pixmap, nullptr);
  // The product leaves open which side becomes zero; what matters is that no pixels exist. Such a
  // pixmap must then work as both target and source of a copy.
  EXPECT_EQ(pixmap->width() * pixmap->height(), 0);
  Pixmap other(10, 10);
  EXPECT_EQ(pixmap->copyArea(gc(), 0, 0, 10, 10, &other, 0, 0), 1);
  EXPECT_EQ(other.copyArea(gc(), 0, 0, 10, 10, pixmap, 0, 0), 1);
  destroyPixmap(pixmap);
}

TEST(WindowDrawable, HoldsTheWindowContextUntilDestroyed) {
  platform::WindowClass window_class;
  window_class.name = "GraphicsTestTarget";
  window_class.procedure = &platform::default_window_proc;
  // Windows are created by class name, so the class has to be registered before create_window.
  platform::register_window_class(window_class);

  WindowDrawable drawable;
  EXPECT_EQ(drawable.window(), nullptr);
  EXPECT_EQ(drawable.drawContext(), nullptr);

  platform::Window* first = platform::create_window("GraphicsTestTarget", "first", platform::STYLE_CAPTION,
                                                    0, 0, 200, 150, nullptr, 0, nullptr);
  platform::Window* second = platform::create_window("GraphicsTestTarget", "second",
                                                     platform::STYLE_CAPTION, 0, 0, 120, 90, nullptr, 0, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // attachWindow returns the window held before: null the first time, then first when second
  // replaces it. The replaced window is not destroyed and remains the caller's to destroy.
  EXPECT_EQ(drawable.attachWindow(first), nullptr);
  ASSERT_NE(drawable.drawContext(), nullptr);
  EXPECT_EQ(drawable.drawContext()->background_mode, platform::BackgroundMode::Opaque);
  EXPECT_EQ(drawable.drawContext()->poly_fill_mode, platform::PolyFillMode::Winding);
  EXPECT_EQ(drawable.attachWindow(second), first);
  EXPECT_EQ(drawable.window(), second);
  ASSERT_NE(drawable.drawContext(), nullptr);

  // This destroys the held window itself and also clears the drawable's window and context, so
  // neither getter returns a stale pointer.
  drawable.destroyWindow();
  EXPECT_EQ(drawable.window(), nullptr);
  EXPECT_EQ(drawable.drawContext(), nullptr);
  EXPECT_FALSE(platform::is_window(second));
  EXPECT_TRUE(platform::is_window(first));  // only the held window is destroyed
  platform::destroy_window(first);
}

}  // namespace
