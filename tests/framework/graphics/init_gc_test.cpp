// The set-up's end state and what the release at exit leaves behind.
#include <gtest/gtest.h>

#include "framework/core/code_registries.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/styles.h"
#include "graphics_fixture.h"
#include "platform/text/font.h"

namespace {

TEST_F(GraphicsTest, SetUpLeavesThinSolidBlackLinesSolidFillAndTheSystemFont) {
  EXPECT_EQ(initGC(), -1);  // its last step replaces "no line style yet"
  EXPECT_EQ(line_style(0), 0);
  EXPECT_EQ(fill_style(FILL_STYLE_SOLID), FILL_STYLE_SOLID);
  EXPECT_EQ(set_color(COLOR_BLACK), COLOR_BLACK);
  EXPECT_EQ(currentFont(), 0);
  EXPECT_EQ(gc()->background, 0xFFFFFFu);
  EXPECT_EQ(gc()->clipCount, 0);
  for (int i = 0; i < FILL_STYLE_COUNT; ++i) EXPECT_NE(stipple_of(i), nullptr) << i;

  const ColorCodeEntry* black = find_color_code_by_name("black");
  const ColorCodeEntry* white = find_color_code_by_name("white");
  ASSERT_NE(black, nullptr);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(black->colorIndex, 7);
  EXPECT_EQ(black->code, 0.0);
  EXPECT_EQ(white->colorIndex, 0);
  EXPECT_DOUBLE_EQ(white->code, 0.001);
}

TEST_F(GraphicsTest, ReleaseLeavesNothingDangling) {
  set_font(load_font("DejaVu Sans|30|B"));
  set_color(load_color("LightGrey"));
  fill_style(12);

  release_graphics_resources();
  EXPECT_EQ(stipple_of(12), nullptr);
  EXPECT_EQ(loaded_font_count(), 0);
  EXPECT_EQ(gc()->font, &platform::system_font());  // not the font just freed
  // Colour indices given out keep their values.
  EXPECT_EQ(GetXColor(8), platform::rgb(211, 211, 211));
  EXPECT_EQ(GetXColor(5), platform::rgb(255, 0, 0));
  // Without stipples a fill style falls back to solid.
  EXPECT_EQ(fill_style(20), 12);
  EXPECT_EQ(gc()->fillBrush.style, BS_SOLID);
  // An empty name still fails rather than matching a released slot.
  EXPECT_EQ(load_color(""), 7);
  EXPECT_EQ(take_messages(), "Error: load_color: color not available: .\n");
  release_graphics_resources();  // a second release is harmless
}

}  // namespace
