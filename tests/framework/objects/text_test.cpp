// Text: world boxes from the view's scale for both anchorings, font choice and measuring,
// ALTER and its unknown code, cutting of long fields, drawing state kept, and a font picture.
#include "framework/objects/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/code_registries.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/styles.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/reference_image.h"

namespace {

// The cast is unchecked, so this holds only while a Text's GetImpl() hands out a TextImpl. The
// tests use it to read and set the measured sizes, font and text directly.
TextImpl* impl_of(Text* t) { return static_cast<TextImpl*>(t->GetImpl()); }

struct Measures {
  int width, height, xOffset, yOffset;
};
// Asks text_info for the pixel sizes, so expected values follow the fonts present instead of being
// fixed pixel counts. The result starts zeroed.
Measures measure(int font, const char* text) {
  Measures m{};
  text_info(font, text, &m.width, &m.height, &m.xOffset, &m.yOffset);
  return m;
}

class TextTest : public ObjectsTest {};

TEST_F(TextTest, BoxesFollowTheViewScaleForBothAnchorings) {
  // A text measuring 100 x 20 pixels in the 500 x 400 view over 0..1 x 0..1.
  Text* centred = new Text(view.get(), 1, 0.5, 0.03, "black", nullptr, "x", 1);
  Text* lowerLeft = new Text(view.get(), 1, 0.5, 0.03, "black", nullptr, "x", 0);
  // The measures are overwritten by hand so that the expected boxes do not depend on a font.
  for (Text* t : {centred, lowerLeft}) {
    impl_of(t)->textWidth = 100;
    impl_of(t)->textHeight = 20;
    impl_of(t)->textXOffset = 0;
    impl_of(t)->textYOffset = 1;
  }
  EXPECT_TRUE(BoxNear(impl_of(centred), {0.4, 0.005, 0.6, 0.055}, 1e-12));
  EXPECT_TRUE(BoxNear(impl_of(lowerLeft), {0.5, 0.0275, 0.7, 0.08}, 1e-12));
  EXPECT_EQ(Located(lowerLeft, PART_SW), Location(0.5, 0.0275));

  // Twice the world on the same pixels: twice the world width, the same pixel size.
  centred->GetImpl()->Trans("ALTER_UR", 1, 0);
  // The command went through one text but changed the view they share, so both boxes widen from
  // 0.2 to 0.4: the centred one on both sides, the other only to the right.
  EXPECT_TRUE(BoxNear(impl_of(centred), {0.3, 0.005, 0.7, 0.055}, 1e-12));
  EXPECT_TRUE(BoxNear(impl_of(lowerLeft), {0.5, 0.0275, 0.9, 0.08}, 1e-12));
}

TEST_F(TextTest, ACentredTextIsDrawnFromTheCornerItsBoxImplies) {
  Text* centred = new Text(view.get(), 1, 0.5, 0.5, "black", nullptr, "Centred", 1);
  const Measures m = measure(impl_of(centred)->font, "Centred");
  // With a zero width the two pictures could both be blank and compare equal without proving
  // anything.
  ASSERT_GT(m.width, 0);
  const double w = m.width / 500.0, h = m.height / 400.0, yo = m.yOffset / 400.0;
  // The corner is the centre less half the size, and lower by the y offset as well, because a
  // lower-left anchor does not sit on the bottom of the measured cell.
  Text* corner = new Text(view.get(), 1, 0.5 - w / 2, 0.5 - h / 2 - yo, "black", nullptr,
                          "Centred", 0);
  const platform::Surface fromCentre = Picture({centred});
  EXPECT_TRUE(Same(fromCentre, Picture({corner})));
  // The cell's bottom edge is the row of that corner: nothing is drawn below it.
  EXPECT_LE(Painted(fromCentre).bottom, view->ToPixelY(0.5 - h / 2 - yo));
  EXPECT_GE(Painted(fromCentre).left, view->ToPixelX(0.5 - w / 2));
}

TEST_F(TextTest, FontFromTheNameOrTheCurrentOneAndTheMeasuresOfText) {
  Text* named = new Text(view.get(), 1, 0.1, 0.1, "red", "Liberation Sans|20|B", "Wide text", 0);
  TextImpl* impl = impl_of(named);
  EXPECT_EQ(named->GetKind(), KIND_TEXT);
  // Loading the same name again must give the same font number, which is what makes this
  // comparison possible.
  EXPECT_EQ(impl->font, load_font("Liberation Sans|20|B"));
  EXPECT_NE(impl->font, 0);
  EXPECT_STREQ(impl->fontName, "Liberation Sans|20|B");
  const Measures m = measure(impl->font, "Wide text");
  EXPECT_EQ(impl->textWidth, m.width);
  EXPECT_EQ(impl->textHeight, m.height);
  EXPECT_EQ(impl->textXOffset, 0);
  EXPECT_EQ(impl->textYOffset, 1);

  // set_font returns the font it replaces. That one is put back before the checks below, so they
  // show that the Text kept its font from construction and does not follow later changes.
  const int before = set_font(impl->font);
  Text* current = new Text(view.get(), 1, 0.1, 0.1, "red", nullptr, "Wide text", 0);
  set_font(before);
  EXPECT_EQ(impl_of(current)->font, impl->font);  // the font current when it was made
  EXPECT_STREQ(impl_of(current)->fontName, "");
  EXPECT_EQ(impl_of(current)->textWidth, m.width);

  // The clone carries its own measures and text, and the caller has to delete it.
  TextImpl* clone = static_cast<TextImpl*>(impl->Clone());
  EXPECT_EQ(clone->textWidth, impl->textWidth);
  EXPECT_STREQ(clone->text, "Wide text");
  delete clone;
}

TEST_F(TextTest, AlterReplacesTheTextAndMeasuresAgain) {
  Text* t = new Text(view.get(), 1, 0.2, 0.2, "black", nullptr, "i", 0);
  const int font = impl_of(t)->font;
  // Trans takes only numbers, so a new text travels as a code that enter_text_code gives for it.
  const double code = enter_text_code("a much longer label");
  // Forgetting earlier damage means the right edge checked below can come only from the ALTER.
  // Both texts start at x = 0.2, so the longer one sets that edge.
  ForgetDamage();
  impl_of(t)->Trans("ALTER", code, 0);
  EXPECT_STREQ(impl_of(t)->text, "a much longer label");
  EXPECT_EQ(impl_of(t)->textWidth, measure(font, "a much longer label").width);
  double x0, y0, x1, y1;
  impl_of(t)->BoundingBox(&x0, &y0, &x1, &y1);
  EXPECT_DOUBLE_EQ(view->maxX, x1);  // the new, wider box was damaged

  impl_of(t)->Trans("ALTER", 0.123456, 0);  // no text has this code
  EXPECT_STREQ(impl_of(t)->text, "UNKNOWN");
  EXPECT_EQ(impl_of(t)->textWidth, measure(font, "UNKNOWN").width);

  impl_of(t)->Trans("COLOR", enter_color_code("orange"), 0);
  EXPECT_EQ(impl_of(t)->color, 4);
}

TEST_F(TextTest, FillAndResizeChangeNothingAndDamageNothing) {
  Text* t = new Text(view.get(), 1, 0.2, 0.2, "black", nullptr, "steady", 1);
  const int width = impl_of(t)->textWidth;
  // Damage recorded up to here is dropped, so NoDamage answers for the two Trans calls alone.
  ForgetDamage();
  impl_of(t)->Trans("FILL", 0.5, 0.5);
  impl_of(t)->Trans("RESIZE", 0.5, 0.5);
  EXPECT_TRUE(NoDamage());
  EXPECT_EQ(impl_of(t)->textWidth, width);
  EXPECT_STREQ(impl_of(t)->text, "steady");
}

// The text and font name fields keep 127 characters and the colour name keeps 31, each still
// ending as a proper C string. The 200 character text loses 73, and the 40 character colour name
// loses 9.
TEST_F(TextTest, LongNamesAndTextsAreCutToTheirFields) {
  const std::string text(200, 'w');
  const std::string font = "Liberation Sans|12|" + std::string(150, 'B');
  const std::string color(40, 'c');
  Text* t = new Text(view.get(), 1, 0, 0, color.c_str(), font.c_str(), text.c_str(), 0);
  TextImpl* impl = impl_of(t);
  EXPECT_EQ(std::string(impl->text), text.substr(0, 127));
  EXPECT_EQ(std::string(impl->fontName), font.substr(0, 127));
  EXPECT_EQ(std::string(impl->colorName), color.substr(0, 31));
  // What is measured is what is drawn: the cut text.
  EXPECT_EQ(impl->textWidth, measure(impl->font, text.substr(0, 127).c_str()).width);
  // A colour name that is just a run of one letter does not fail; it ends as colour number 7.
  EXPECT_EQ(impl->color, 7);

  // A null text is accepted and becomes an empty string of width 0.
  Text* empty = new Text(view.get(), 1, 0, 0, "black", nullptr, nullptr, 0);
  EXPECT_STREQ(impl_of(empty)->text, "");
  EXPECT_EQ(impl_of(empty)->textWidth, 0);
}

TEST_F(TextTest, DrawingKeepsFontAndFillStyleAndEraseUsesTheBackground) {
  Text* t = new Text(view.get(), 1, 0.2, 0.5, "blue", "Liberation Serif|24|", "Drawn", 0);
  const int fontBefore = currentFont();
  fill_style(5);
  const platform::Surface drawn = Picture({t});
  EXPECT_EQ(currentFont(), fontBefore);
  // fill_style returns the style it replaces, so this one call both reads the 5 that had to
  // survive the drawing and sets the solid style again.
  EXPECT_EQ(fill_style(FILL_STYLE_SOLID), 5);
  EXPECT_GT(Count(drawn, platform::rgb(0, 0, 255)), 20);

  view->clear();
  // Erasing on an already cleared view must leave all 200000 pixels white, so any trace of the
  // text's own blue would show up.
  t->GetImpl()->Erase();
  EXPECT_EQ(Count(Current(), kWhite), 500 * 400);
  impl_of(t)->visible = 0;
  EXPECT_EQ(Count(Picture({t}), kWhite), 500 * 400);
}

class TextPictureTest : public ObjectPictureTest {};

// The first text names no font and takes the one current when it is made, so the reference picture
// depends on that font too.
TEST_F(TextPictureTest, FontsAndAnchorings) {
  view->clear();
  (new Text(view.get(), 1, 0.03, 0.85, "black", nullptr, "System font", 0))->Draw();
  (new Text(view.get(), 1, 0.03, 0.7, "blue", "Liberation Sans|16|", "Sans 16", 0))->Draw();
  (new Text(view.get(), 1, 0.03, 0.55, "red", "Liberation Serif|18|B", "Serif bold", 0))->Draw();
  (new Text(view.get(), 1, 0.03, 0.4, "green", "Liberation Mono|14|I", "Mono italic", 0))->Draw();
  (new Text(view.get(), 1, 0.03, 0.25, "maroon", "DejaVu Sans|12|BIU", "Bold italic", 0))
      ->Draw();
  // Centred on the middle of the bottom row.
  (new Text(view.get(), 1, 0.5, 0.08, "black", "Liberation Sans|12|", "centred", 1))->Draw();
  EXPECT_TRUE(matches_reference(Current(), "tests/framework/objects/text_fonts.png"));
}

}  // namespace
