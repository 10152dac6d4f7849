// Text read as UTF-8 (a program's opt-in): characters beyond Latin-1 drawn from the font or from
// the nearest face that has them, extents that cover exactly what is drawn, and every malformed
// byte shown as one replacement character, never dropping what follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/text/font.h"
#include "platform/text/text_encoding.h"
#include "tests/support/reference_image.h"

namespace {

using namespace platform;

constexpr ColorValue kBg = rgb(255, 255, 255), kInk = rgb(0, 0, 0);

// The encoding for one test, and Latin-1 again after it, as every other test expects.
class Utf8Text : public ::testing::Test {
 protected:
  void SetUp() override { set_text_encoding(TextEncoding::Utf8); }
  void TearDown() override { set_text_encoding(TextEncoding::Latin1); }
};

std::vector<char32_t> characters_of(const std::string& bytes) {
  std::vector<char32_t> out;
  CharacterReader reader(bytes.data(), static_cast<int>(bytes.size()));
  for (char32_t c = 0; reader.next(&c);) out.push_back(c);
  return out;
}

TEST_F(Utf8Text, BytesReadAsCharactersAndEveryBadByteAsOneReplacement) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<char32_t> characters;
  } cases[] = {
      {"ASCII", "ab", {'a', 'b'}},
      {"two, three and four bytes", "\xC3\xAF\xE2\x88\x9E\xF0\x9F\x98\x80", {0xEF, 0x221E, 0x1F600}},
      {"a stray continuation byte", "a\x80" "b", {'a', 0xFFFD, 'b'}},
      {"an overlong slash", "\xC0\xAF/", {0xFFFD, 0xFFFD, '/'}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"a surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"cut short at the end", "x\xE2\x88", {'x', 0xFFFD, 0xFFFD}},
      {"cut short before ASCII", "\xE2\x88z", {0xFFFD, 0xFFFD, 'z'}},
  };
  for (const auto& c : cases) EXPECT_EQ(characters_of(c.bytes), c.characters) << c.what;
}

TEST(Latin1Text, EveryByteIsOneCharacterWithoutTheOptIn) {
  ASSERT_EQ(text_encoding(), TextEncoding::Latin1);
  EXPECT_EQ(characters_of("na\xC3\xAFve"), (std::vector<char32_t>{'n', 'a', 0xC3, 0xAF, 'v', 'e'}));
}

std::unique_ptr<Font> open_font(const char* face, int height) {
  FontRequest r;
  r.face = face;
  r.char_height = height;
  return Font::open(r);
}

// The smallest rectangle holding every pixel that is not background.
PixelRect inked_box(const Surface& s) {
  PixelRect box{s.width(), s.height(), 0, 0};
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != kBg) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                       std::max(box.bottom, y + 1)};
  return box;
}

TEST_F(Utf8Text, SignsArrowsGreekAndAccentsDrawAsTheReferenceAndTheExtentIsTheInk) {
  // Liberation Sans (what "Arial" gives) has the infinity sign, the arrow and alpha; it has no
  // "for all" sign or check mark, which come from the nearest face that has them.
  const std::unique_ptr<Font> font = open_font("Arial", 20);
  ASSERT_NE(font, nullptr);
  const std::string text = "\xE2\x88\x9E \xE2\x86\x92 \xCE\xB1 na\xC3\xAFve \xE2\x88\x80 \xE2\x9C\x93";
  Surface s(240, 40);
  s.fill(kBg);
  DrawContext dc(&s, 0, 0, s.bounds());
  dc.font = font.get();
  dc.text_align = TEXT_ALIGN_TOP;
  dc.background_mode = BackgroundMode::Transparent;
  dc.text_color = kInk;
  text_out(dc, 6, 6, text.data(), static_cast<int>(text.size()));
  EXPECT_TRUE(matches_reference(s, "tests/platform/raster/utf8_text.png"));
  const PixelRect extent =
      text_extent(font.get(), 6, 6, TEXT_ALIGN_TOP, BackgroundMode::Transparent, text.data(), static_cast<int>(text.size()));
  const PixelRect ink = inked_box(s);
  EXPECT_EQ(extent.left, ink.left);
  EXPECT_EQ(extent.top, ink.top);
  EXPECT_EQ(extent.right, ink.right);
  EXPECT_EQ(extent.bottom, ink.bottom);
}

TEST_F(Utf8Text, ACharacterTheFaceLacksIsTheFallbackFacesOwnGlyph) {
  const std::unique_ptr<Font> arial = open_font("Arial", 20), dejavu = open_font("DejaVu Sans", 20);
  ASSERT_NE(arial, nullptr);
  ASSERT_NE(dejavu, nullptr);
  ASSERT_NE(arial->family(), dejavu->family());
  for (char32_t c : {U'\u2200', U'\u2713'}) {
    const Glyph& borrowed = arial->glyph_of(c);
    const Glyph& own = dejavu->glyph_of(c);
    EXPECT_GT(borrowed.width, 0) << static_cast<unsigned>(c);
    EXPECT_EQ(borrowed.coverage, own.coverage) << static_cast<unsigned>(c);
    EXPECT_EQ(arial->advance_of(c), dejavu->advance_of(c)) << static_cast<unsigned>(c);
  }
  // Below 256 nothing changes: the Latin-1 glyph and advance.
  EXPECT_EQ(&arial->glyph_of(0xEF), &arial->glyph(0xEF));
  EXPECT_EQ(arial->advance_of(0xEF), arial->advance(0xEF));
}

}  // namespace
