// Fonts: face resolution, em sizing, metrics, Latin-1 widths, style synthesis and the glyph cache.
#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {

std::unique_ptr<Font> open_font(const std::string& face, int char_height, int weight = 400,
                                bool italic = false) {
  FontRequest request;
  request.face = face;
  request.char_height = char_height;
  request.weight = weight;
  request.italic = italic;
  return Font::open(request);
}

int text_width(const Font& font, const std::string& text) {
  int width = 0;
  for (unsigned char c : text) width += font.advance(c);
  return width;
}

int total_coverage(const Glyph& g) {
  int sum = 0;
  for (std::uint8_t v : g.coverage) sum += v;
  return sum;
}

TEST(SystemFonts, FixedFontGivesTheEightBySixteenLayoutCell) {
  const Font& fixed = system_fixed_font();
  EXPECT_EQ(fixed.family(), "DejaVu Sans Mono");
  EXPECT_EQ(fixed.metrics().average_char_width, 8);
  EXPECT_EQ(fixed.metrics().height + fixed.metrics().external_leading, 16);
  // Fixed pitch: every code, glyph or not, advances by the same 8 pixels.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(fixed.advance(static_cast<unsigned char>(code)), 8) << "code " << code;
  }
  EXPECT_EQ(&fixed, &system_fixed_font());
}

TEST(SystemFonts, ProportionalFontIsDejaVuSansOnASixteenPixelLine) {
  const Font& font = system_font();
  EXPECT_EQ(font.family(), "DejaVu Sans");
  EXPECT_EQ(font.metrics().height + font.metrics().external_leading, 16);
  EXPECT_LT(font.advance('i'), font.advance('W'));
  EXPECT_EQ(&font, &system_font());
}

TEST(SystemFonts, EmptyRequestIsTheProportionalSystemFont) {
  auto font = Font::open(FontRequest{});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->family(), system_font().family());
  EXPECT_EQ(font->metrics().height, system_font().metrics().height);
  EXPECT_EQ(text_width(*font, "Default face"), text_width(system_font(), "Default face"));
}

// Without any font the system fonts still exist, so windows can lay out and draw their text
// (as boxes). Runs in a fresh child process, which has not set up fontconfig yet, configured
// with no font directories at all.
TEST(SystemFontsDeathTest, WithoutAnyFontTheyFallBackToBoxesInTheSameCell) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string config = ::testing::TempDir() + "lumeq_no_fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        const bool no_font = Font::open(FontRequest{}) == nullptr;
        const Font& fixed = system_fixed_font();
        const bool cell = fixed.metrics().average_char_width == 8 &&
                          fixed.metrics().height + fixed.metrics().external_leading == 16 &&
                          system_font().metrics().height == 16;
        const bool boxes = fixed.glyph('A').width > 0 && fixed.glyph(' ').width == 0 &&
                           fixed.advance('A') == 8 && fixed.family().empty();
        std::exit(no_font && cell && boxes ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "no font could be loaded");
}

struct SubstituteCase {
  const char* face;
  int weight;
  bool italic;
  const char* family;
};

TEST(FontResolution, MetricCompatibleStandInsAndDesktopSubstitutes) {
  const SubstituteCase cases[] = {
      {"Arial", 400, false, "Liberation Sans"},
      {"Arial", 700, true, "Liberation Sans"},
      {"arial", 400, false, "Liberation Sans"},
      {"Times New Roman", 400, false, "Liberation Serif"},
      {"Times New Roman", 700, false, "Liberation Serif"},
      {"Courier New", 700, true, "Liberation Mono"},
      {"Qzxv Nonexistent Face", 400, false, "DejaVu Sans"},
      {"Qzxv Nonexistent Face", 700, true, "DejaVu Sans"},
  };
  for (const auto& c : cases) {
    auto font = open_font(c.face, 12, c.weight, c.italic);
    ASSERT_NE(font, nullptr) << c.face;
    EXPECT_EQ(font->family(), c.family) << c.face << " weight " << c.weight;
    EXPECT_EQ(font->request().face, c.face);
  }
}

TEST(FontResolution, StandInsKeepTheWidthsTheirFacesAreLaidOutWith) {
  // Design widths of the metric-compatible faces at 12 pixels, rounded once per character.
  EXPECT_EQ(text_width(*open_font("Arial", 12), "Hello"), 29);
  EXPECT_EQ(text_width(*open_font("Courier New", 12), "Hello"), 35);
}

TEST(FontSizing, CharHeightIsTheEmSize) {
  const struct {
    const char* face;
    int char_height;
  } cases[] = {{"Arial", 8}, {"Arial", 12}, {"Times New Roman", 20}, {"Courier New", 32},
               {"", 48}, {"DejaVu Sans Mono", 15}};
  for (const auto& c : cases) {
    auto font = open_font(c.face, c.char_height);
    ASSERT_NE(font, nullptr);
    const FontMetrics& m = font->metrics();
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.char_height));
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.ascent + m.descent - m.internal_leading, c.char_height);
    EXPECT_GT(m.internal_leading, 0);  // these faces' cells are taller than their em
    // Capitals fill about 0.7 em; a font sized by its cell instead would come out smaller.
    const Glyph& h = font->glyph('H');
    EXPECT_GE(h.height * 10, c.char_height * 6);
    EXPECT_LE(h.height * 10, c.char_height * 8);
    // Underline and strike-out stay inside the cell.
    EXPECT_GE(m.underline_thickness, 1);
    EXPECT_LE(m.underline_position + m.underline_thickness, m.descent);
    EXPECT_GE(m.strike_out_thickness, 1);
    EXPECT_LE(m.strike_out_position, m.ascent);
    EXPECT_GE(m.strike_out_position, m.strike_out_thickness);
  }
}

TEST(FontSizing, DefaultNegativeAndOutOfRangeHeights) {
  // 0 takes the system font's size.
  EXPECT_EQ(open_font("Arial", 0)->metrics().height, open_font("Arial", 14)->metrics().height);
  EXPECT_EQ(open_font("Arial", 0)->metrics().height, system_font().metrics().height);
  // A negative height asks for the cell (ascent + descent) instead of the em.
  auto by_cell = open_font("Times New Roman", -30);
  EXPECT_NEAR(by_cell->metrics().height, 30, 1);
  // Absurd heights give a bounded font rather than failing or overflowing.
  for (int h : {INT_MAX, INT_MIN, 100000}) {
    auto font = open_font("Arial", h);
    ASSERT_NE(font, nullptr) << h;
    EXPECT_GT(font->metrics().height, 0);
    EXPECT_LT(font->metrics().height, 4096) << h;
    EXPECT_GT(font->advance('W'), 0);
  }
}

TEST(FontStyles, BoldIsWiderThanRegular) {
  const std::string text = "Lumeq draws little trees";
  for (const char* face : {"Arial", "Times New Roman", ""}) {
    EXPECT_GT(text_width(*open_font(face, 16, 700), text), text_width(*open_font(face, 16), text))
        << face;
  }
}

TEST(FontStyles, MissingBoldAndItalicAreSynthesised) {
  // A face with a single design: bold is emboldened (one pixel per advance at this size) and
  // italic slanted, so the glyph grows to the right.
  const char* single_style = "DejaVu Math TeX Gyre";
  auto regular = open_font(single_style, 16);
  if (regular->family() != single_style) {
    GTEST_SKIP() << single_style << " is not installed (fonts-dejavu-extra)";
  }
  auto bold = open_font(single_style, 16, 700);
  auto italic = open_font(single_style, 16, 400, true);
  EXPECT_EQ(bold->family(), single_style);
  EXPECT_EQ(bold->advance('l'), regular->advance('l') + 1);
  EXPECT_GT(total_coverage(bold->glyph('l')), total_coverage(regular->glyph('l')));
  EXPECT_EQ(italic->advance('l'), regular->advance('l'));
  EXPECT_GT(italic->glyph('l').width, regular->glyph('l').width + 1);
}

TEST(FontWidths, StableBetweenOpens) {
  for (const char* face : {"Arial", "Courier New", ""}) {
    auto first = open_font(face, 13, 700, true);
    auto second = open_font(face, 13, 700, true);
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<unsigned char>(code);
      ASSERT_EQ(first->advance(c), second->advance(c)) << face << " code " << code;
    }
    EXPECT_EQ(first->metrics().average_char_width, second->metrics().average_char_width);
    EXPECT_EQ(first->metrics().max_char_width, second->metrics().max_char_width);
  }
}

TEST(FontWidths, CodesWithoutGlyphsTakeTheDefaultGlyphsAdvance) {
  auto font = open_font("Arial", 12);
  const int default_advance = font->advance(0);
  EXPECT_GT(default_advance, 0);
  EXPECT_NE(default_advance, font->advance(' '));
  for (int code : {1, 9, 10, 31, 0x81, 0x9F}) {
    EXPECT_EQ(font->advance(static_cast<unsigned char>(code)), default_advance) << code;
  }
  int widest = 0;
  for (int code = 0; code < 256; ++code) {
    widest = std::max(widest, font->advance(static_cast<unsigned char>(code)));
  }
  EXPECT_EQ(font->metrics().max_char_width, widest);
}

TEST(FontGlyphs, Latin1CodesAboveAsciiHaveGlyphs) {
  auto font = open_font("Arial", 16);
  for (int code : {0xE9, 0xC4, 0xDF, 0xFC}) {
    const Glyph& g = font->glyph(static_cast<unsigned char>(code));
    EXPECT_GT(g.width, 0) << code;
    EXPECT_GT(total_coverage(g), 0) << code;
    EXPECT_EQ(g.advance, font->advance(static_cast<unsigned char>(code)));
  }
  // é is e with an accent above: same advance, taller bitmap.
  EXPECT_EQ(font->advance(0xE9), font->advance('e'));
  EXPECT_GT(font->glyph(0xE9).top, font->glyph('e').top);
}

TEST(FontGlyphs, CachedPerCodeAndConsistentWithMetrics) {
  auto font = open_font("Times New Roman", 20);
  const Glyph& first = font->glyph('A');
  EXPECT_EQ(&first, &font->glyph('A'));
  EXPECT_NE(&first, &font->glyph('B'));
  ASSERT_EQ(first.coverage.size(), static_cast<std::size_t>(first.width * first.height));
  EXPECT_EQ(first.advance, font->advance('A'));
  EXPECT_LE(first.top, font->metrics().ascent);
  // A space advances but draws nothing.
  const Glyph& space = font->glyph(' ');
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(total_coverage(space), 0);
}

}  // namespace
}  // namespace platform
