// Text: where the cell lands for each alignment, what the background modes leave, and composed
// scenes against reference images.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/raster/raster.h"
#include "platform/text/font.h"
#include "tests/support/reference_image.h"

namespace {

using namespace platform;

constexpr ColorValue kBg = rgb(250, 250, 240), kInk = rgb(0, 0, 128), kCell = rgb(255, 255, 0);

int text_width(const Font& f, const char* text) {
  int w = 0;
  for (const char* p = text; *p; ++p) w += f.advance(static_cast<unsigned char>(*p));
  return w;
}

// The opaque cell shows exactly where the text is anchored: with bottom alignment (x, y) is the
// cell's bottom-left corner, with top alignment its top-left, with baseline its baseline.
TEST(Text, OpaqueCellFollowsAlignment) {
  const Font& font = system_font();
  const FontMetrics& m = font.metrics();
  const char* text = "Ag";
  const int w = text_width(font, text);
  ASSERT_GT(w, 0);
  struct Case {
    int align;
    int top;  // expected cell top for y = 40
  } cases[] = {{TEXT_ALIGN_TOP, 40}, {TEXT_ALIGN_BOTTOM, 40 - m.height}, {TEXT_ALIGN_BASELINE, 40 - m.ascent}};
  for (const Case& c : cases) {
    Surface s(80, 80);
    s.fill(kBg);
    DrawContext dc(&s, 0, 0, s.bounds());
    dc.text_align = c.align;
    dc.background_mode = BackgroundMode::Opaque;
    dc.background_color = kCell;
    dc.text_color = kInk;
    text_out(dc, 10, 40, text, 2);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool in_cell = x >= 10 && x < 10 + w && y >= c.top && y < c.top + m.ascent + m.descent;
        if (!in_cell) {
          ASSERT_EQ(s.pixel(x, y), kBg) << "align " << c.align << " at " << x << "," << y;
        }
      }
    EXPECT_EQ(s.pixel(10, c.top), kCell) << "align " << c.align;
    EXPECT_EQ(s.pixel(9 + w, c.top + m.height - 1), kCell) << "align " << c.align;
  }
}

// Transparent text changes only pixels under glyph coverage; everything between glyphs keeps
// whatever was there, on any background.
TEST(Text, TransparentLeavesPixelsBetweenGlyphs) {
  Surface plain(120, 30), striped(120, 30), ink_only(120, 30);
  plain.fill(kBg);
  ink_only.fill(0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) striped.set_pixel(x, y, (x + y) % 3 ? rgb(200, 0, 0) : rgb(0, 200, 0));
  const Surface striped_before = striped;
  for (Surface* s : {&plain, &striped, &ink_only}) {
    DrawContext dc(s, 0, 0, s->bounds());
    dc.background_mode = BackgroundMode::Transparent;
    dc.text_align = TEXT_ALIGN_BOTTOM;
    dc.text_color = rgb(255, 255, 255);
    text_out(dc, 4, 26, "Hello, world", 12);
  }
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      if (ink_only.pixel(x, y) == 0) {
        ASSERT_EQ(striped.pixel(x, y), striped_before.pixel(x, y)) << x << "," << y;
        ASSERT_EQ(plain.pixel(x, y), kBg) << x << "," << y;
      } else {
        ++inked;
      }
    }
  EXPECT_GT(inked, 30);
}

TEST(Text, NothingForEmptyOrNullText) {
  Surface s(20, 20);
  s.fill(kBg);
  DrawContext dc(&s, 0, 0, s.bounds());
  text_out(dc, 5, 15, nullptr, 3);
  text_out(dc, 5, 15, "abc", 0);
  text_out(dc, 5, 15, "abc", -4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(s.pixel(x, y), kBg);
}

// A small frame as the framework composes one: pattern background, shapes with pens of the line
// styles, and labels in transparent and opaque modes, underlined and struck out.
Surface scene() {
  Surface s(160, 100);
  DrawContext dc(&s, 0, 0, s.bounds());
  fill_rect(dc, {0, 0, 160, 100}, Brush{BrushStyle::Solid, rgb(255, 255, 255), {}});
  dc.text_color = rgb(0, 0, 255);
  dc.background_color = rgb(255, 255, 255);
  fill_rect(dc, {0, 60, 160, 100}, Brush{BrushStyle::Pattern8x8, 0, {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF}});
  dc.pen = Pen{PenDash::Solid, 2, rgb(255, 0, 0)};
  dc.brush = Brush{BrushStyle::Solid, rgb(255, 165, 0), {}};
  draw_ellipse(dc, 10, 10, 51, 51);
  dc.pen = Pen{PenDash::Dash, 0, rgb(0, 0, 0)};
  dc.brush = Brush{BrushStyle::Null, 0, {}};
  draw_rectangle(dc, 60, 8, 150, 50);
  dc.pen = Pen{PenDash::Dot, 4, rgb(0, 128, 0)};
  move_to(dc, 60, 56);
  line_to(dc, 150, 56);

  dc.text_align = TEXT_ALIGN_BOTTOM;
  dc.background_mode = BackgroundMode::Transparent;
  dc.text_color = rgb(0, 0, 0);
  text_out(dc, 22, 38, "17", 2);
  text_out(dc, 66, 30, "VISIT 3", 7);
  dc.background_mode = BackgroundMode::Opaque;
  dc.background_color = rgb(255, 255, 0);
  text_out(dc, 8, 80, "Opaque", 6);
  dc.background_mode = BackgroundMode::Transparent;
  const auto marked = Font::open(FontRequest{"", 14, 700, false, true, true});
  if (marked) {
    dc.font = marked.get();
    text_out(dc, 70, 94, "Marked", 6);
  }
  return s;
}

TEST(TextScene, MatchesReference) { EXPECT_TRUE(matches_reference(scene(), "tests/platform/raster/text_scene.png")); }

}  // namespace
