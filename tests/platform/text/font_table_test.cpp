// The web build's fixed font table makes the choices fontconfig makes on the desktop that
// scripts/setup prepares: same file, family and style flags, for every kind of request.
#include "platform/text/font_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/font_internal.h"
#include "platform/text/font_match.h"

namespace platform::text_detail {
namespace {

std::string file_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TEST(FontTable, ChoosesAsFontconfigDoes) {
  // Faces as programs name them (with the stand-in added as Font::open adds it), the generic
  // names the system fonts fall back on, and names no font has.
  const std::vector<std::vector<std::string>> requests = {
      {"DejaVu Sans"}, {"DejaVu Sans Mono", "monospace"}, {"DejaVu Sans", "sans-serif"},
      {"dejavusans"},  {"DejaVu Serif"},                  {"serif"},
      {"monospace"},   {"Arial", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},                 {"Liberation Sans"},
      {"Helvetica"},   {"Times"},                         {"Courier"},
      {"No Such Face"}, {"No Such Face", "Liberation Mono"}, {""},
  };
  // Every weight where the choice can change, and the ends of the scale.
  const int weights[] = {1, 100, 150, 200, 250, 300, 350, 380, 400, 450, 500, 549, 550, 551, 600, 700, 900, 1000};
  int compared = 0;
  for (const auto& families : requests) {
    for (const int weight : weights) {
      for (const bool italic : {false, true}) {
        const std::vector<FaceCandidate> desktop = match_faces(families, weight, italic, 1);
        ASSERT_FALSE(desktop.empty()) << "fontconfig found no font for " << families[0];
        const std::vector<FaceCandidate> table = match_faces_in_table(families, weight, italic);
        ASSERT_EQ(table.size(), 1u);
        const std::string what = "\"" + families[0] + "\" weight " + std::to_string(weight) +
                                 (italic ? " italic" : "");
        EXPECT_EQ(table[0].file, file_name(desktop[0].file)) << what;
        EXPECT_EQ(table[0].family, desktop[0].family) << what;
        EXPECT_EQ(table[0].is_bold, desktop[0].is_bold) << what;
        EXPECT_EQ(table[0].is_italic, desktop[0].is_italic) << what;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, static_cast<int>(requests.size() * std::size(weights) * 2));
}

TEST(FontTable, FallbackIsTheUncutFileOfTheDesktopsChoice) {
  // The page's copy of a face is cut down to Latin-1; the characters beyond it that a face
  // lacks come from the fallback face, so the page must name a file that has them: the uncut
  // copy of the very file the desktop falls back on, in every style.
  for (const int weight : {200, 400, 700}) {
    for (const bool italic : {false, true}) {
      const std::string what = "weight " + std::to_string(weight) + (italic ? " italic" : "");
      const std::vector<FaceCandidate> desktop = match_fallback_faces(kFallbackFamily, weight, italic);
      ASSERT_EQ(desktop.size(), 1u) << what;
      const std::vector<FaceCandidate> table = match_faces_in_table({kFallbackFamily}, weight, italic);
      ASSERT_EQ(table.size(), 1u) << what;
      EXPECT_EQ(table[0].file, file_name(desktop[0].file)) << what;
      const std::string full = full_font_file(table[0].file);
      EXPECT_NE(full, table[0].file) << what;
      EXPECT_EQ(full.substr(full.size() - 9), ".full.ttf") << what;
    }
  }
}

}  // namespace
}  // namespace platform::text_detail
