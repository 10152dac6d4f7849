// The static text control: colours from the parent's answer to MSG_CTLCOLORSTATIC, and
// left-aligned or centred text.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/look.h"
#include "tests/platform/window/window_test_fixture.h"

namespace {

using namespace platform;

// The control's rectangle in the parent's pixels. The tests read the parent's surface, so control
// column x is surface column kLeft + x, which here runs from 20 to 99.
constexpr int kLeft = 20, kTop = 10, kWidth = 80, kHeight = 16;
constexpr ColorValue kTan = rgb(210, 180, 140);
constexpr ColorValue kInk = rgb(0, 0, 255);

class StaticTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = top("panel", STYLE_OVERLAPPEDWINDOW, 300, 120);
    show_window(parent, ShowCommand::Show);
  }
  Window* make(unsigned extra) {
    return create_window("static", "Slow", STYLE_CHILD | STYLE_VISIBLE | extra, kLeft, kTop, kWidth, kHeight, parent, 2,
                         nullptr);
  }
  // Columns of the control with any pixel other than the background.
  std::pair<int, int> inked_columns(ColorValue background) {
    // Pending work has to run first, or the surface would not yet show the latest text or control.
    headless::run_pending();
    const Surface s = headless::pixels(parent);
    // Both stay -1 when nothing is inked. Otherwise they are inclusive columns counted from the
    // control's left edge.
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        if (s.pixel(kLeft + x, kTop + y) == background) continue;
        // Columns are visited left to right, so the first hit fixes the left edge and each later
        // one pushes the right edge out.
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
  Window* parent = nullptr;
  // A fixture member because the answer hands out its address, which must stay valid after the
  // handler returns.
  Brush tan{BrushStyle::Solid, kTan, {}};
};

TEST_F(StaticTest, ParentChoosesColoursOnTheContextItPaintsWith) {
  // Declared ahead of the handler, which captures it by reference and so sees the window assigned
  // by make() below.
  Window* text = nullptr;
  int asked = 0;
  window_test::answer() = [&](Window* w, unsigned m, MessageParam wp, MessageParam lp) -> std::optional<MessageParam> {
    if (w != parent || m != MSG_CTLCOLORSTATIC) return std::nullopt;
    ++asked;
    EXPECT_EQ(lp, reinterpret_cast<MessageParam>(text));
    auto* dc = reinterpret_cast<DrawContext*>(wp);
    dc->text_color = kInk;
    dc->background_color = kTan;
    return reinterpret_cast<MessageParam>(&tan);
  };
  text = make(0);
  const auto [first, last] = inked_columns(kTan);
  EXPECT_GT(asked, 0);
  // Stops here when nothing was drawn; the loop would otherwise start at column -1, outside the
  // control.
  ASSERT_GE(first, 0);
  // Every inked pixel is the text colour blended over tan: more blue, less red than tan.
  const Surface s = headless::pixels(parent);
  for (int x = first; x <= last; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const ColorValue c = s.pixel(kLeft + x, kTop + y);
      if (c != kTan) {
        EXPECT_LT(red_of(c), red_of(kTan)) << x << "," << y;
      }
    }
  }
}

TEST_F(StaticTest, WithoutAnAnswerItIsBlackOnTheGreyFace) {
  make(0);
  const auto [first, last] = inked_columns(look::kFace);
  EXPECT_GE(first, 0);
  EXPECT_EQ(headless::pixels(parent).pixel(kLeft + kWidth - 1, kTop), look::kFace);
  (void)last;
}

TEST_F(StaticTest, CentredTextSitsInTheMiddleAndPlainTextAtTheLeft) {
  Window* plain = make(0);
  const auto [plain_first, plain_last] = inked_columns(look::kFace);
  // Both controls use the same rectangle, so the first must go or its ink would be measured with
  // the second's.
  destroy_window(plain);
  make(STATIC_CENTER);
  const auto [first, last] = inked_columns(look::kFace);
  EXPECT_LE(plain_first, 2);
  EXPECT_EQ(last - first, plain_last - plain_first);  // the same text, moved
  // Ink in columns 28 to 51, for example, has its middle at 39.5, within 2 of 40.
  EXPECT_NEAR((first + last) / 2.0, kWidth / 2.0, 2.0);
}

TEST_F(StaticTest, NewTextIsRepainted) {
  Window* text = make(0);
  const auto before = inked_columns(look::kFace);
  set_window_text(text, "Much wider text");
  const auto after = inked_columns(look::kFace);
  // The scan ends at column 79, so this can only pass if the old text ended before column 59.
  EXPECT_GT(after.second, before.second + 20);
  set_window_text(text, "");
  // No ink at all also proves that the previous text was erased.
  EXPECT_EQ(inked_columns(look::kFace).first, -1);
}

}  // namespace
