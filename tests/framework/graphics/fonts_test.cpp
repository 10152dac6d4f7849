// Font specifications, the font table and its limit, the font selector, and measuring text.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/fonts.h"
#include "graphics_fixture.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"

namespace {

// Checks how font specifications of the form face|height|styles turn into entries of a global font
// table, and how the indices handed out are used to select fonts and measure text. The fixture
// resets the table before a test, so index 0 is the system font and the first font loaded gets
// index 1. Errors don't stop a load; they are reported as messages, which take_messages() returns
// and empties, so reading them after a step ties them to that step.
const std::string kStyleError = "Error: load_font: font syntax error: invalid font style\n.\n";
const std::string kHeightError = "Error: load_font: font syntax error: invalid font height specification\n.\n";

class FontsTest : public GraphicsTest {};

TEST_F(FontsTest, SystemFontIsIndexZero) {
  EXPECT_EQ(loaded_font_count(), 1);
  EXPECT_EQ(currentFont(), 0);
  EXPECT_EQ(font_handle(0), &platform::system_font());
  EXPECT_EQ(gc()->font, &platform::system_font());
  // An empty or null specification means the system font and adds no entry to the table.
  EXPECT_EQ(load_font(""), 0);
  EXPECT_EQ(load_font(nullptr), 0);
  EXPECT_EQ(loaded_font_count(), 1);
}

// The messages field holds the whole expected output, joined in the order it is printed.
struct SpecCase {
  const char* spec;
  const char* face;
  int char_height;
  int weight;
  bool italic, underline, strike_out;
  std::string messages;
};

TEST_F(FontsTest, SpecificationsBecomeFontRequests) {
  // Parts that can't be read are reported and keep their defaults, height 0 and weight 400, while
  // the rest still counts. "Bz" gives bold and one style error, and "bi" gives two since the
  // letters are case-sensitive. Styles are reported before the height, as the "big|Bz" row shows.
  // A missing height is an error after a bar, but not in "10x20", which has no bar at all. A
  // height too large for an int becomes 2147483647.
  const SpecCase cases[] = {
      {"Courier New|12|BI", "Courier New", 12, 700, true, false, false, ""},
      {"Courier New|12|bi", "Courier New", 12, 400, false, false, false, kStyleError + kStyleError},
      {"Arial||B", "Arial", 0, 700, false, false, false, kHeightError},
      {"10x20", "", 0, 400, false, false, false, ""},
      {"Times New Roman|20|US", "Times New Roman", 20, 400, false, true, true, ""},
      {"Arial| 14", "Arial", 14, 400, false, false, false, ""},
      {"Arial|-9", "Arial", -9, 400, false, false, false, ""},
      {"DejaVu Sans|big|Bz", "DejaVu Sans", 0, 700, false, false, false, kStyleError + kHeightError},
      {"|16|I", "", 16, 400, true, false, false, ""},
      {"Arial|99999999999999999999", "Arial", 2147483647, 400, false, false, false, ""},
  };
  for (const SpecCase& c : cases) {
    const int index = load_font(c.spec);
    // Index 0 would mean the system font, so even a faulty specification has to get an entry of
    // its own.
    ASSERT_GT(index, 0) << c.spec;
    const platform::FontRequest& r = font_handle(index)->request();
    EXPECT_EQ(r.face, c.face) << c.spec;
    EXPECT_EQ(r.char_height, c.char_height) << c.spec;
    EXPECT_EQ(r.weight, c.weight) << c.spec;
    EXPECT_EQ(r.italic, c.italic) << c.spec;
    EXPECT_EQ(r.underline, c.underline) << c.spec;
    EXPECT_EQ(r.strike_out, c.strike_out) << c.spec;
    EXPECT_EQ(take_messages(), c.messages) << c.spec;
    // The same spec again finds the same entry, silently.
    EXPECT_EQ(load_font(c.spec), index) << c.spec;
    EXPECT_EQ(take_messages(), "") << c.spec;
  }
}

// Of the 60 letters the first 31 are kept, and the load succeeds without index 0 being returned.
TEST_F(FontsTest, LongFaceNamesAreCut) {
  const std::string face(60, 'F');
  const int index = load_font((face + "|12").c_str());
  ASSERT_GT(index, 0);
  EXPECT_EQ(font_handle(index)->request().face, face.substr(0, 31));
}

TEST_F(FontsTest, TheTableHoldsTwentyFonts) {
  EXPECT_EQ(load_font("10x20"), 1);
  // Each height differs, starting at 10 for i = 2, so no specification matches an earlier entry.
  // With the system font at 0 and "10x20" at 1, the loop fills the table up to index MAX_FONTS -
  // 1.
  for (int i = 2; i < MAX_FONTS; ++i) {
    ASSERT_EQ(load_font(("DejaVu Sans|" + std::to_string(8 + i)).c_str()), i);
  }
  EXPECT_EQ(take_messages(), "");
  // Once the table is full, the limit is checked before anything else: "10x20" is already loaded
  // and "" normally means the system font, yet both get the error and index 0.
  for (const char* spec : {"Arial|30", "10x20", ""}) {
    EXPECT_EQ(load_font(spec), 0) << spec;
    EXPECT_EQ(take_messages(), "Error: load_font: max number of fonts already used.\n") << spec;
  }
  EXPECT_EQ(loaded_font_count(), MAX_FONTS);
}

TEST_F(FontsTest, SetFontReturnsWhatItReplaced) {
  const int courier = load_font("Courier New|12|BI");
  EXPECT_EQ(set_font(courier), 0);
  EXPECT_EQ(gc()->font, font_handle(courier));
  EXPECT_EQ(set_font(courier), courier);
  // The inner call selects 0 and returns courier; the outer call selects courier again and returns
  // 0. Passing the result back is thus enough to restore a font.
  EXPECT_EQ(set_font(set_font(0)), 0);
  EXPECT_EQ(currentFont(), courier);
  // Two fonts are loaded, so 2 is the first index past the end. A refused index returns the
  // current font and leaves the selection alone.
  for (int index : {-1, 2}) {
    EXPECT_EQ(set_font(index), courier);
    EXPECT_EQ(take_messages(), "Error: set_font: undefined font.\n");
  }
  EXPECT_EQ(gc()->font, font_handle(courier));
}

TEST_F(FontsTest, TextInfoMeasuresWithTheFontsAdvances) {
  const int index = load_font("DejaVu Sans|16");
  const platform::Font& font = *font_handle(index);
  const int cell = font.metrics().ascent + font.metrics().descent;
  // None of the results expected below is -1, so an output that was not written would show.
  int w = -1, h = -1, x = -1, y = -1;

  // Empty text has no width but still reports the full line height.
  text_info(index, "", &w, &h, &x, &y);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, cell);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);

  const char text[] = "Hi \xE9!";  // a Latin-1 code above 127 is measured by its unsigned value
  int sum = 0;
  // Where char is signed, \xE9 would be -23 without the cast instead of 233.
  for (const char* c = text; *c; ++c) sum += font.advance(static_cast<unsigned char>(*c));
  text_info(index, text, &w, &h, &x, &y);
  EXPECT_EQ(w, sum);
  EXPECT_GT(w, 0);
  EXPECT_EQ(h, cell);

  // A long line is wider than a 16-bit sum can hold; its width must not wrap round.
  const std::string line(10000, 'W');
  text_info(index, line.c_str(), &w, &h, &x, &y);
  EXPECT_EQ(w, 10000 * font.advance('W'));
  EXPECT_GT(w, 65535);
  EXPECT_EQ(take_messages(), "");
}

TEST_F(FontsTest, TextInfoUnderUtf8MeasuresTheCharactersDrawn) {
  const int index = load_font("Arial|16");
  const platform::Font& font = *font_handle(index);
  // Fourteen bytes encode nine characters, so measuring by byte would add up different advances.
  const char text[] = "na\xC3\xAFve \xE2\x88\x9E \xE2\x88\x80";  // naïve, infinity, for all
  int w = -1, h = -1, x = -1, y = -1;
  use_utf8_text();
  text_info(index, text, &w, &h, &x, &y);
  // The encoding is global, so it is put back right after the measurement, before the checks.
  platform::set_text_encoding(platform::TextEncoding::Latin1);
  int sum = 0;
  for (char32_t c : {U'n', U'a', U'\u00EF', U'v', U'e', U' ', U'\u221E', U' ', U'\u2200'}) sum += font.advance_of(c);
  EXPECT_EQ(w, sum);
  EXPECT_GT(font.advance_of(U'\u2200'), 0);  // from the fallback face: Arial's stand-in has none
  EXPECT_EQ(take_messages(), "");
}

TEST_F(FontsTest, TextInfoRefusesUnknownFontsAndNullText) {
  // Only index 0 is loaded here, so 1 is just past the end. The outputs are set to zero rather
  // than left at 5.
  for (int font : {-1, 1, 100}) {
    int w = 5, h = 5, x = 5, y = 5;
    text_info(font, "abc", &w, &h, &x, &y);
    EXPECT_EQ(take_messages(), "Error: text_info: undefined font.\n") << font;
    EXPECT_EQ(w + h + x + y, 0) << font;
  }
  int w = 5, h = 5, x = 5, y = 5;
  // Null text gives zeros throughout and no message, unlike empty text, which still reports the
  // line height.
  text_info(0, nullptr, &w, &h, &x, &y);
  EXPECT_EQ(w + h + x + y, 0);
  EXPECT_EQ(take_messages(), "");
}

}  // namespace
