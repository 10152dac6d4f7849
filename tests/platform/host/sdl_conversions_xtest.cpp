// The SDL host's conversions that need no display: back-buffer rows to each window-surface
// layout, and text between SDL's UTF-8 and our Latin-1.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/sdl/display_scale.h"
#include "platform/host/sdl/pixel_rows.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/text/text_encoding.h"

namespace {

using platform::sdl::RowLayout;

struct RowCase {
  RowLayout layout;
  std::uint32_t expected;  // for the back-buffer pixel 0x00332211 (red 0x11, blue 0x33)
  std::uint32_t red_step;  // where one more unit of red shows in the layout
};

class RowConversion : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowConversion, EveryPixelOfAnOddLengthRowLandsInTheLayout) {
  // 37 pixels: longer than any vector step, and not a multiple of one, so the tail is covered.
  std::vector<std::uint32_t> src(37), dst(39, 0xDEADBEEF);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0x00332211u + static_cast<std::uint32_t>(i);
  platform::sdl::convert_row(GetParam().layout, src.data(), dst.data() + 1, static_cast<int>(src.size()));
  for (std::size_t i = 0; i < src.size(); ++i) {
    EXPECT_EQ(dst[i + 1], GetParam().expected + static_cast<std::uint32_t>(i) * GetParam().red_step) << "pixel " << i;
  }
  EXPECT_EQ(dst.front(), 0xDEADBEEFu);  // nothing written outside the row
  EXPECT_EQ(dst.back(), 0xDEADBEEFu);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RowConversion,
                         ::testing::Values(RowCase{RowLayout::XRGB, 0x00112233u, 0x10000u},
                                           RowCase{RowLayout::ARGB, 0xFF112233u, 0x10000u},
                                           RowCase{RowLayout::XBGR, 0x00332211u, 1u},
                                           RowCase{RowLayout::ABGR, 0xFF332211u, 1u}));

TEST(SdlText, Utf8DecodesToCodePointsAndSkipsWhatIsMalformed) {
  struct Case {
    const char* utf8;
    std::u32string code_points;
  };
  const Case cases[] = {
      {"a\xC3\xA9\xC2\xBD", U"a\u00E9\u00BD"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
      {"\x80x", U"x"},                  // a stray continuation byte
      {"\xC3x", U"x"},                  // cut short: the next byte still counts
      {"\xC3", U""},                    // cut short by the end
      {"\xC0\xA1\xE0\x80\xAF!", U"!"},  // overlong forms of '!' and '/'
      {"\xF4\x90\x80\x80z", U"z"},      // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    const std::vector<char32_t> got = platform::sdl::decode_utf8(c.utf8);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.code_points) << c.utf8;
  }
  EXPECT_TRUE(platform::sdl::decode_utf8(nullptr).empty());
}

TEST(SdlText, TitlesAreLatin1UnlessTheProgramReadsUtf8) {
  using platform::sdl::title_to_utf8;
  EXPECT_EQ(title_to_utf8("na\xC3\xAFve"), "na\xC3\x83\xC2\xAFve");  // two Latin-1 characters
  platform::set_text_encoding(platform::TextEncoding::Utf8);
  EXPECT_EQ(title_to_utf8("na\xC3\xAFve \xE2\x88\x9E"), "na\xC3\xAFve \xE2\x88\x9E");
  EXPECT_EQ(title_to_utf8("a\x80z"), "a\xEF\xBF\xBDz");  // a stray byte: the replacement character
  platform::set_text_encoding(platform::TextEncoding::Latin1);
}

TEST(SdlKeys, CtrlWithALetterTypesItsControlCharacter) {
  using platform::sdl::character_of_key;
  EXPECT_EQ(character_of_key(SDLK_j, KMOD_LCTRL), 10);  // line feed
  EXPECT_EQ(character_of_key(SDLK_m, KMOD_RCTRL), 13);  // Enter
  EXPECT_EQ(character_of_key(SDLK_h, KMOD_LCTRL), 8);   // Backspace
  EXPECT_EQ(character_of_key(SDLK_q, KMOD_LCTRL | KMOD_LSHIFT), 17);
  EXPECT_EQ(character_of_key(SDLK_j, KMOD_NONE), 0);  // plain letters come as text
  EXPECT_EQ(character_of_key(SDLK_j, KMOD_LCTRL | KMOD_RALT), 0);  // AltGr
  EXPECT_EQ(character_of_key(SDLK_RETURN, KMOD_NONE), 13);
  EXPECT_EQ(character_of_key(SDLK_BACKSPACE, KMOD_NONE), 8);
  EXPECT_EQ(character_of_key(SDLK_1, KMOD_LCTRL), 0);
}

TEST(SdlScale, LumeqScaleThenGdkScaleThenTheXftDpiResource) {
  struct Case {
    const char* lumeq;
    const char* gdk;
    const char* resources;
    int scale;
    bool problem;
  };
  const char* const dpi192 = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 1, false},
      {"2", "3", dpi192, 2, false},
      {"4", nullptr, nullptr, 4, false},
      {"5", "3", nullptr, 3, true},     // out of range: passed over, and said so
      {"1.5", nullptr, dpi192, 2, true},
      {"two", nullptr, nullptr, 1, true},
      {"", "2", nullptr, 2, false},     // set but empty counts as not set
      {nullptr, "3", dpi192, 3, false},
      {nullptr, "0", dpi192, 2, false},
      {nullptr, nullptr, dpi192, 2, false},
      {nullptr, nullptr, "Xft.dpi: 143.9\n", 1, false},  // rounded down
      {nullptr, nullptr, "Xft.dpi: 96\n", 1, false},
      {nullptr, nullptr, "Xft.dpi: 72\n", 1, false},      // never below 1
      {nullptr, nullptr, "Xft.dpi: 960\n", 4, false},     // nor above 4
      {nullptr, nullptr, "Xft.dpi: nan\n", 1, false},
      {nullptr, nullptr, "Other.dpi: 192\n", 1, false},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(platform::sdl::choose_display_scale(c.lumeq, c.gdk, c.resources, &problem), c.scale)
        << (c.lumeq ? c.lumeq : "-") << " " << (c.gdk ? c.gdk : "-") << " " << (c.resources ? c.resources : "-");
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
  }
}

TEST(SdlText, Latin1TitlesBecomeUtf8) {
  EXPECT_EQ(platform::sdl::latin1_to_utf8("Caf\xE9 \xFF!"), "Caf\xC3\xA9 \xC3\xBF!");
  EXPECT_EQ(platform::sdl::latin1_to_utf8(nullptr), "");
}

}  // namespace
