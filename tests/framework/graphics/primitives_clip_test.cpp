// The GC's clip rectangles limit every primitive: inside the clip a primitive paints exactly
// what it paints unclipped, outside it paints nothing, and overlapping rectangles paint a
// pixel once.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/styles.h"
#include "graphics_fixture.h"

namespace {

using platform::rgb;

constexpr ColorValue kPaper = rgb(10, 20, 30);

struct Case {
  const char* name;
  std::function<void(Drawable*, GC*)> draw;
};

// Every primitive, with pens and fills that reach across the clip's edges: wide and dashed
// pens, a pattern fill, and text whose glyphs blend over what is below.
std::vector<Case> cases() {
  const PixelPoint zigzag[] = {{3, 40}, {20, 5}, {35, 50}, {60, 12}};
  return {
      {"fillRectangle", [](Drawable* d, GC* g) { fillRectangle(d, g, 5, 7, 40, 30); }},
      {"drawRectangle wide", [](Drawable* d, GC* g) { line_style(6); drawRectangle(d, g, 5, 7, 40, 30); }},
      {"drawLine thin dashed", [](Drawable* d, GC* g) { line_style(1); drawLine(d, g, 2, 3, 61, 47); }},
      {"drawLine wide dotted", [](Drawable* d, GC* g) { line_style(8); drawLine(d, g, 60, 2, 4, 58); }},
      {"drawLines", [zigzag](Drawable* d, GC* g) { line_style(3); drawLines(d, g, zigzag, 4, COORD_ABSOLUTE); }},
      {"fillPolygon pattern",
       [zigzag](Drawable* d, GC* g) { fill_style(13); fillPolygon(d, g, zigzag, 4, 0, COORD_ABSOLUTE); }},
      {"drawEllipse wide dashed", [](Drawable* d, GC* g) { line_style(7); drawEllipse(d, g, 6, 9, 50, 40); }},
      {"fillEllipse pattern", [](Drawable* d, GC* g) { fill_style(22); fillEllipse(d, g, 6, 9, 50, 40); }},
      {"drawPie", [](Drawable* d, GC* g) { drawPie(d, g, 4, 4, 54, 50, 640, 13000); }},
      {"fillPie", [](Drawable* d, GC* g) { fillPie(d, g, 4, 4, 54, 50, 640, 13000); }},
      {"drawCircle", [](Drawable* d, GC* g) { drawCircle(d, g, 30, 30, 22); }},
      {"fillCircle", [](Drawable* d, GC* g) { fillCircle(d, g, 30, 30, 22); }},
      {"drawString", [](Drawable* d, GC* g) {
         set_font(load_font("Times New Roman|32|BIU"));
         drawString(d, g, 1, 45, "Wavy", 4);
       }},
  };
}

class PrimitivesClipTest : public GraphicsTest {
 protected:
  // What the case draws on fresh paper with the given clip rectangles (none: unclipped).
  platform::Surface drawn(const Case& c, std::vector<ClipRect> clips) {
    release_graphics_resources();
    initGC();
    set_color(5);
    Pixmap pixmap(64, 64);
    pixmap.surface()->fill(kPaper);
    if (clips.empty()) gcSetClipMask(gc(), 0);
    else gcSetClipRectangles(gc(), origin_x, origin_y, clips.data(), static_cast<int>(clips.size()), CLIP_UNSORTED);
    c.draw(&pixmap, gc());
    return *pixmap.surface();
  }

  int origin_x = 0, origin_y = 0;
};

bool inside(int x, int y, const std::vector<ClipRect>& clips, int ox, int oy) {
  for (const ClipRect& c : clips) {
    // A clip rectangle covers one more column and row than it says.
    if (x >= ox + c.x && x <= ox + c.x + c.width && y >= oy + c.y && y <= oy + c.y + c.height) return true;
  }
  return false;
}

// Pixels where the clipped picture is not the unclipped one inside the clip, or not paper
// outside it.
std::string mismatches(const platform::Surface& whole, const platform::Surface& clipped,
                       const std::vector<ClipRect>& clips, int ox, int oy) {
  int wrong = 0;
  std::string first;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const ColorValue want = inside(x, y, clips, ox, oy) ? whole.pixel(x, y) : kPaper;
      if (clipped.pixel(x, y) == want) continue;
      if (wrong++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return wrong == 0 ? "" : std::to_string(wrong) + " pixels wrong," + first;
}

TEST_F(PrimitivesClipTest, EveryPrimitiveDrawsOnlyInsideOneClipRectangle) {
  const std::vector<ClipRect> clip{{30, 20, 25, 22}};  // columns 30..55, rows 20..42
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const platform::Surface whole = drawn(c, {});
    const platform::Surface clipped = drawn(c, clip);
    EXPECT_EQ(mismatches(whole, clipped, clip, 0, 0), "");
    // The clip cuts through what the primitive draws, so the test sees both sides of it.
    int in = 0, out = 0;
    for (int y = 0; y < whole.height(); ++y) {
      for (int x = 0; x < whole.width(); ++x) {
        if (whole.pixel(x, y) != kPaper) ++(inside(x, y, clip, 0, 0) ? in : out);
      }
    }
    EXPECT_GT(in, 0);
    EXPECT_GT(out, 0);
  }
}

TEST_F(PrimitivesClipTest, OverlappingClipRectanglesWithAnOriginPaintEachPixelOnce) {
  // Blended glyph edges would darken where the rectangles overlap if text were drawn twice.
  origin_x = 3;
  origin_y = -2;
  const std::vector<ClipRect> clips{{0, 10, 30, 30}, {20, 0, 30, 25}, {45, 40, 40, 40}, {25, 30, -3, 4}};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mismatches(drawn(c, {}), drawn(c, clips), clips, origin_x, origin_y), "");
  }
}

TEST_F(PrimitivesClipTest, ClipRectanglesOutsideTheSurfaceDrawNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const platform::Surface clipped = drawn(c, {{100, 0, 10, 10}, {-50, -50, 20, 20}});
    EXPECT_EQ(mismatches(clipped, clipped, {}, 0, 0), "");  // paper everywhere
  }
}

}  // namespace
