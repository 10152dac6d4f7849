// Colour names to indices, the built-in table, and the colour selector.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/graphics/color_table.h"
#include "framework/graphics/colors.h"
#include "graphics_fixture.h"

namespace {

using platform::rgb;

// Follows a colour from its name to a loaded index and on into the graphics context. A name that
// resolves for the first time takes the next index after the eight loaded at set-up, and one that
// cannot be loaded gives index 7, black, with an error line. set_color accepts loaded indices and
// returns the one that was current before. The fixture tests count on starting with those eight
// colours, and take_messages empties the collected error text so that one step's message is not
// seen by the next.
const ColorTableRow* find_row(const char* name) {
  for (int i = 0; i < color_table_size; ++i)
    if (std::strcmp(color_table[i].name, name) == 0) return &color_table[i];
  return nullptr;
}

// Like find_row this compares case exactly, unlike load_color, so "limegreen" and "LimeGreen" are
// separate rows with separate positions.
int row_index(const char* name) {
  for (int i = 0; i < color_table_size; ++i)
    if (std::strcmp(color_table[i].name, name) == 0) return i;
  return -1;
}

TEST(ColorTable, HasItsRowsInOrder) {
  EXPECT_EQ(color_table_size, 741);
  const char* basic[] = {"white", "yellow", "green", "blue", "orange", "red", "maroon", "black"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(color_table[i].name, basic[i]);
  EXPECT_STREQ(color_table[8].name, "Black");
  EXPECT_EQ(color_table[6].value, rgb(176, 48, 96));

  // The assertion ends the test on a missing row, because the next line would dereference null.
  ASSERT_NE(find_row("antiquewhite"), nullptr);
  EXPECT_EQ(find_row("antiquewhite")->value, rgb(250, 235, 215));
  // A missing "AntiqueWhite" cannot pass by accident: its -1 plus 1 is row 0, which is "white".
  EXPECT_EQ(row_index("antiquewhite"), row_index("AntiqueWhite") + 1);
  ASSERT_NE(find_row("limegreen"), nullptr);
  EXPECT_EQ(find_row("limegreen")->value, rgb(50, 205, 50));
  EXPECT_EQ(row_index("limegreen"), row_index("lime green") + 1);
  EXPECT_EQ(row_index("LimeGreen"), row_index("limegreen") + 1);

  for (const char* absent : {"DebianRed", "dark grey", "DarkGrey", "dark gray", "DarkGray", "DarkBlue",
                             "dark cyan", "DarkMagenta", "dark red", "light green", "LightGreen"})
    EXPECT_EQ(find_row(absent), nullptr) << absent;
  // The basic names appear once only.
  int whites = 0;
  for (int i = 0; i < color_table_size; ++i) whites += std::strcmp(color_table[i].name, "white") == 0;
  EXPECT_EQ(whites, 1);
}

class ColorsTest : public GraphicsTest {};

TEST_F(ColorsTest, BasicColorsAreLoadedAtStartUp) {
  EXPECT_EQ(loaded_color_count(), 8);
  EXPECT_EQ(GetXColor(0), rgb(255, 255, 255));
  EXPECT_EQ(GetXColor(4), rgb(255, 165, 0));
  EXPECT_EQ(GetXColor(7), rgb(0, 0, 0));
  // A null name loads nothing and asks for the current index.
  EXPECT_EQ(load_color(nullptr), 7);  // black is current after set-up
  EXPECT_EQ(gc()->foreground, 0u);
  EXPECT_EQ(gc()->background, 0xFFFFFFu);
}

// Each step loads a name and expects the index it gets (-1: a fresh index) and its value.
struct LoadCase {
  const char* name;
  int expected_index;  // -1: the next new index
  ColorValue value;
  // When set, value is ignored: the index must be 7, whose colour is 0.
  bool error;
};

TEST_F(ColorsTest, LoadColorResolvesNamesCaseInsensitivelyAndHex) {
  // The steps share one growing table, so their order matters. LightGrey takes 8, light grey 9,
  // #FF8000 10 and antiquewhite 11; the failures in between use up no index.
  const LoadCase steps[] = {
      {"RED", 5, rgb(255, 0, 0), false},
      {"Red", 5, rgb(255, 0, 0), false},
      {"red", 5, rgb(255, 0, 0), false},
      {"LightGrey", 8, rgb(211, 211, 211), false},
      {"light grey", 9, rgb(211, 211, 211), false},  // a different name, so a second index
      {"lightgrey", 8, rgb(211, 211, 211), false},
      {"#FF8000", 10, rgb(255, 128, 0), false},
      {"#ff8000", 10, rgb(255, 128, 0), false},
      {"#FF800", 7, 0, true},
      {"#GG0000", 7, 0, true},
      {"no such color", 7, 0, true},
      {"#FF80001", 7, 0, true},
      {"antiquewhite", 11, rgb(250, 235, 215), false},
      {"ANTIQUEWHITE", 11, rgb(250, 235, 215), false},
      {"DebianRed", 7, 0, true},
      {"DarkGrey", 7, 0, true},
  };
  for (const LoadCase& step : steps) {
    const int count_before = loaded_color_count();
    const int index = load_color(step.name);
    EXPECT_EQ(index, step.expected_index) << step.name;
    EXPECT_EQ(GetXColor(index), step.error ? 0u : step.value) << step.name;
    const std::string text = take_messages();
    if (step.error) {
      EXPECT_EQ(text, std::string("Error: load_color: color not available: ") + step.name + ".\n");
      EXPECT_EQ(loaded_color_count(), count_before) << step.name;
    } else {
      EXPECT_EQ(text, "") << step.name;
    }
  }
}

TEST_F(ColorsTest, LongNamesAreComparedCutAndFailSafely) {
  const std::string long_name(150, 'a');
  EXPECT_EQ(load_color(long_name.c_str()), 7);
  // The message quotes all 150 characters, although the comparison works on a cut name.
  EXPECT_EQ(take_messages(), "Error: load_color: color not available: " + long_name + ".\n");

  // Cutting for the comparison must not make a long name equal to a short row.
  const std::string red_and_more = "red" + std::string(147, ' ');
  EXPECT_EQ(load_color(red_and_more.c_str()), 7);
  EXPECT_EQ(take_messages(), "Error: load_color: color not available: " + red_and_more + ".\n");
  EXPECT_EQ(loaded_color_count(), 8);
}

TEST_F(ColorsTest, TheTableHoldsAtMost256Colors) {
  char name[8];
  for (int i = 8; i < 256; ++i) {
    // Gives "#080001" for 8 up to "#ff0001" for 255: 248 different names that fill indices 8 to
    // 255. Each is seven characters, so with the terminator it just fits the buffer.
    std::snprintf(name, sizeof name, "#%02x%02x%02x", i, 0, 1);
    ASSERT_EQ(load_color(name), i);
  }
  EXPECT_EQ(take_messages(), "");
  EXPECT_EQ(load_color("#123456"), 7);
  EXPECT_EQ(take_messages(), "Error: already_loaded: Max number of colors used.  Loading black.\n");
  EXPECT_EQ(loaded_color_count(), 256);
  EXPECT_EQ(load_color("#ff0001"), 255);  // loaded names still resolve
  EXPECT_EQ(load_color("MAROON"), 6);
  EXPECT_EQ(take_messages(), "");
}

TEST_F(ColorsTest, GetXColorOutsideTheTableGivesWhite) {
  // One below the range, the first index not loaded yet, and one past the table's capacity.
  for (int index : {-1, 8, 256}) {
    EXPECT_EQ(GetXColor(index), 0xFFFFFFu);
    EXPECT_EQ(take_messages(), "Error: GetXColor: undefined color.\n");
  }
}

TEST_F(ColorsTest, SetColorReturnsWhatItReplaced) {
  EXPECT_EQ(set_color(3), 7);
  EXPECT_EQ(gc()->foreground, rgb(0, 0, 255));
  EXPECT_EQ(gc()->penBrush.color, rgb(0, 0, 255));
  EXPECT_EQ(gc()->fillBrush.color, rgb(0, 0, 255));

  // Asked for the current colour, it returns it and leaves the GC alone.
  gc()->foreground = 0x123456;
  EXPECT_EQ(set_color(3), 3);
  EXPECT_EQ(gc()->foreground, 0x123456u);

  // The inner call makes 5 current and returns 3; the outer one puts 3 back and returns 5. This is
  // how a caller restores a colour.
  EXPECT_EQ(set_color(set_color(5)), 5);
  EXPECT_EQ(load_color(nullptr), 3);
  EXPECT_EQ(take_messages(), "");
}

TEST_F(ColorsTest, SetColorRefusesUnloadedIndices) {
  // Starting from green instead of the initial black tells a refusal that keeps the current colour
  // from a fall-back to black.
  set_color(2);
  for (int index : {-5, 8, 300}) {
    EXPECT_EQ(set_color(index), 2);
    EXPECT_EQ(take_messages(), "Error: set_color: undefined color.\n");
    EXPECT_EQ(gc()->foreground, rgb(0, 255, 0));
  }
}

}  // namespace
