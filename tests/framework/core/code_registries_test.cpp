// The colour-code and text-code registries and the COLOR and ALTER Actions that fill them.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/core/action.h"
#include "framework/core/code_registries.h"
#include "framework/graphics/colors.h"
#include "tests/support/fresh_framework.h"

namespace {

double code_of(const Action& a) { return a.first->dx; }

}  // namespace

// The fixture resets the registries, so no other test has entered a name yet.
using CodeRegistriesFreshRun = FreshFrameworkTest;
using CodeRegistries = FreshFrameworkTest;

TEST_F(CodeRegistriesFreshRun, CodesStartAtTheirFirstValuesAndRepeatsAreFree) {
  EXPECT_NEAR(next_color_code, 0.002, 1e-12);
  EXPECT_NEAR(next_text_code, 0.001, 1e-12);
  EXPECT_NEAR(code_of(Action("COLOR", "red")), 0.002, 1e-12);  // the first new colour
  EXPECT_NEAR(code_of(Action("COLOR", "tan")), 0.003, 1e-12);  // the next one
  const int loaded = loaded_color_count();
  EXPECT_NEAR(code_of(Action("COLOR", "red")), 0.002, 1e-12);  // a repeated colour keeps its code,
  EXPECT_EQ(loaded_color_count(), loaded);                      // loads nothing
  EXPECT_NEAR(next_color_code, 0.004, 1e-12);                  // and takes no code
  EXPECT_EQ(code_of(Action("COLOR", "black")), 0.0);
  EXPECT_NEAR(code_of(Action("COLOR", "white")), 0.001, 1e-12);
  EXPECT_NEAR(next_color_code, 0.004, 1e-12);  // black and white were entered already

  EXPECT_NEAR(code_of(Action("ALTER", "41")), 0.001, 1e-12);  // the first text
  EXPECT_NEAR(code_of(Action("ALTER", "42")), 0.002, 1e-12);  // the next one
  EXPECT_NEAR(code_of(Action("ALTER", "41")), 0.001, 1e-12);  // a repeat keeps its code
  EXPECT_NEAR(next_text_code, 0.003, 1e-12);                  // and takes none

  // The same number means different things in the two registries.
  const ColorCodeEntry* white = find_color_code_by_code(0.001);
  const TextCodeEntry* first = find_text_code_by_code(0.001);
  ASSERT_NE(white, nullptr);
  EXPECT_STREQ(white->name, "white");
  EXPECT_EQ(white->colorIndex, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->text, "41");
  ASSERT_NE(ColorCodeRegistry, nullptr);
  EXPECT_STREQ(ColorCodeRegistry->name, "tan");  // new colours go at the head
}

TEST_F(CodeRegistries, BlackIsAtTheHeadThenWhite) {
  seed_color_code_registry();
  seed_color_code_registry();  // seeding twice adds nothing
  const ColorCodeEntry* black = find_color_code_by_name("black");
  const ColorCodeEntry* white = find_color_code_by_name("white");
  ASSERT_NE(black, nullptr);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(black->code, 0.0);
  EXPECT_EQ(black->colorIndex, COLOR_BLACK);
  EXPECT_EQ(white->code, 0.001);
  EXPECT_EQ(white->colorIndex, 0);
  // The two seeds are the oldest entries: white last in the list, black just before it.
  const ColorCodeEntry* e = ColorCodeRegistry;
  while (e->next != nullptr && e->next->next != nullptr) e = e->next;
  EXPECT_EQ(e, black);
  EXPECT_EQ(e->next, white);
}

TEST_F(CodeRegistries, NewNamesTakeTheCounterAndItGrowsByOneStep) {
  const double colorBefore = next_color_code;
  const double code = code_of(Action("COLOR", "CodeRegistries-unresolvable-colour"));
  EXPECT_EQ(code, colorBefore);
  EXPECT_DOUBLE_EQ(next_color_code, colorBefore + CODE_STEP);
  // A name load_color cannot resolve still gets an entry, with the black it fell back to.
  const ColorCodeEntry* e = find_color_code_by_name("CodeRegistries-unresolvable-colour");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->colorIndex, COLOR_BLACK);
  EXPECT_EQ(e->code, code);

  const double textBefore = next_text_code;
  EXPECT_EQ(code_of(Action("ALTER", "CodeRegistries text")), textBefore);
  EXPECT_EQ(code_of(Action("ALTER", "CodeRegistries text")), textBefore);
  EXPECT_DOUBLE_EQ(next_text_code, textBefore + CODE_STEP);
  // Names compare exactly: another case is another text.
  EXPECT_DOUBLE_EQ(code_of(Action("ALTER", "codeREGISTRIES TEXT")), textBefore + CODE_STEP);
}

TEST_F(CodeRegistries, CodesMatchWithinATenthOfAStep) {
  const double code = code_of(Action("ALTER", "CodeRegistries tolerance"));
  struct Case {
    double delta;
    bool found;
  };
  const Case cases[] = {{0, true}, {0.00004, true}, {-0.000099, true}, {0.00011, false}, {-0.0002, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    const TextCodeEntry* e = find_text_code_by_code(code + c.delta);
    if (c.found) {
      ASSERT_NE(e, nullptr);
      EXPECT_STREQ(e->text, "CodeRegistries tolerance");
    } else if (e != nullptr) {
      EXPECT_STRNE(e->text, "CodeRegistries tolerance");
    }
  }
  const ColorCodeEntry* white = find_color_code_by_code(0.00104);
  ASSERT_NE(white, nullptr);
  EXPECT_STREQ(white->name, "white");
  EXPECT_EQ(find_color_code_by_code(0.0)->colorIndex, COLOR_BLACK);
  EXPECT_EQ(find_color_code_by_code(std::numeric_limits<double>::quiet_NaN()), nullptr);
  EXPECT_EQ(find_text_code_by_code(-1.0), nullptr);
  EXPECT_EQ(find_color_code_by_name(nullptr), nullptr);
  EXPECT_EQ(find_text_code_by_name(nullptr), nullptr);
}

TEST_F(CodeRegistries, LongNamesAreCutToTheirField) {
  const std::string head(CODE_NAME_MAX, 'a');
  const std::string longText = head + "tail one";
  const double code = code_of(Action("ALTER", longText.c_str()));
  const TextCodeEntry* e = find_text_code_by_code(code);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->text), head);
  // The long text finds its own entry again, as does any text it was cut to.
  EXPECT_EQ(code_of(Action("ALTER", longText.c_str())), code);
  EXPECT_EQ(code_of(Action("ALTER", (head + "tail two").c_str())), code);
  EXPECT_EQ(code_of(Action("ALTER", head.c_str())), code);
  EXPECT_NE(code_of(Action("ALTER", head.substr(1).c_str())), code);

  const std::string longColor = std::string(200, 'z');
  const double colorCode = code_of(Action("COLOR", longColor.c_str()));
  const ColorCodeEntry* c = find_color_code_by_code(colorCode);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(c->name).size(), static_cast<std::size_t>(CODE_NAME_MAX));
  EXPECT_EQ(c->colorIndex, COLOR_BLACK);
}

TEST_F(CodeRegistries, OnlyColorAndAlterUseTheText) {
  const double colorBefore = next_color_code;
  const double textBefore = next_text_code;
  for (const char* type : {"FILL", "MOVE", "color", "ALTER_LL", "COLORS"}) {
    SCOPED_TRACE(type);
    Action a(type, "CodeRegistries ignored text");
    ASSERT_EQ(a.Length(), 1);
    EXPECT_EQ(a.first->dx, 0.0);
    EXPECT_EQ(a.first->dy, 0.0);
  }
  EXPECT_EQ(next_color_code, colorBefore);
  EXPECT_EQ(next_text_code, textBefore);
  EXPECT_EQ(find_text_code_by_name("CodeRegistries ignored text"), nullptr);
  Action color("COLOR", "CodeRegistries second colour");
  EXPECT_EQ(color.first->dy, 0.0);
}
