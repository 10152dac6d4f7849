// The fixed font table: the faces of fonts-dejavu-core, fonts-dejavu-extra and fonts-liberation2,
// the generic and alias names fontconfig resolves to them, and fontconfig's way of choosing a
// style (slant first, then the nearest weight on its own scale, the heavier one on a tie).
#include "platform/text/font_table.h"

#include <algorithm>
#include <cstdlib>

namespace platform::text_detail {
namespace {

// fontconfig's weight scale.
constexpr int kExtraLight = 40;
constexpr int kRegular = 80;
constexpr int kBold = 200;
// A threshold, not the weight of a row in kFaces: a face at or above it is reported as bold and
// needs no emboldening.
constexpr int kDemiBold = 180;

struct Face {
  const char* family;
  const char* file;
  int weight;  // fontconfig's scale
  // Set for oblique designs as well as true italics; the two are not told apart when matching.
  bool italic;
};

// Rows of one family must spell its name identically, because match_faces_in_table compares the
// names exactly once the family is chosen.
constexpr Face kFaces[] = {
    // DejaVu Sans is also every face's fallback for the characters beyond Latin-1 it lacks
    // (font_internal.h's kFallbackFamily), so the page holds each of its styles uncut as well,
    // under full_font_file's name.
    {"DejaVu Sans", "DejaVuSans.ttf", kRegular, false},
    {"DejaVu Sans", "DejaVuSans-Bold.ttf", kBold, false},
    {"DejaVu Sans", "DejaVuSans-Oblique.ttf", kRegular, true},
    {"DejaVu Sans", "DejaVuSans-BoldOblique.ttf", kBold, true},
    {"DejaVu Sans", "DejaVuSans-ExtraLight.ttf", kExtraLight, false},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf", kRegular, false},
    {"DejaVu Sans Mono", "DejaVuSansMono-Bold.ttf", kBold, false},
    {"DejaVu Sans Mono", "DejaVuSansMono-Oblique.ttf", kRegular, true},
    {"DejaVu Sans Mono", "DejaVuSansMono-BoldOblique.ttf", kBold, true},
    {"DejaVu Serif", "DejaVuSerif.ttf", kRegular, false},
    {"DejaVu Serif", "DejaVuSerif-Bold.ttf", kBold, false},
    {"DejaVu Serif", "DejaVuSerif-Italic.ttf", kRegular, true},
    {"DejaVu Serif", "DejaVuSerif-BoldItalic.ttf", kBold, true},
    {"Liberation Sans", "LiberationSans-Regular.ttf", kRegular, false},
    {"Liberation Sans", "LiberationSans-Bold.ttf", kBold, false},
    {"Liberation Sans", "LiberationSans-Italic.ttf", kRegular, true},
    {"Liberation Sans", "LiberationSans-BoldItalic.ttf", kBold, true},
    {"Liberation Serif", "LiberationSerif-Regular.ttf", kRegular, false},
    {"Liberation Serif", "LiberationSerif-Bold.ttf", kBold, false},
    {"Liberation Serif", "LiberationSerif-Italic.ttf", kRegular, true},
    {"Liberation Serif", "LiberationSerif-BoldItalic.ttf", kBold, true},
    {"Liberation Mono", "LiberationMono-Regular.ttf", kRegular, false},
    {"Liberation Mono", "LiberationMono-Bold.ttf", kBold, false},
    {"Liberation Mono", "LiberationMono-Italic.ttf", kRegular, true},
    {"Liberation Mono", "LiberationMono-BoldItalic.ttf", kBold, true},
};

// Names fontconfig's configuration resolves to one of the families above.
struct Alias {
  // Compared directly with the output of face_key, so an entry with capitals or blanks would never
  // match. That is why Times New Roman appears as one lower-case word.
  const char* key;  // as face_key gives it
  const char* family;
};
// Each family named here, like kDefaultFamily, needs at least one row in kFaces: the matcher uses
// its best row without a null check.
constexpr Alias kAliases[] = {
    {"sans-serif", "DejaVu Sans"},       {"sans", "DejaVu Sans"},
    {"serif", "DejaVu Serif"},           {"monospace", "DejaVu Sans Mono"},
    {"mono", "DejaVu Sans Mono"},        {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},    {"timesnewroman", "Liberation Serif"},
    {"times", "Liberation Serif"},       {"couriernew", "Liberation Mono"},
    {"courier", "Liberation Mono"},
};

constexpr const char* kDefaultFamily = "DejaVu Sans";

// fontconfig's reading of a 1..1000 weight: linear between these points.
int fontconfig_weight(int weight) {
  // The first column must rise strictly, since the interpolation divides by the difference between
  // neighbours.
  static constexpr int kPoints[][2] = {{0, 0},     {100, 0},   {200, 40},  {300, 50},
                                       {350, 55},  {380, 75},  {400, 80},  {500, 100},
                                       {600, 180}, {700, 200}, {800, 205}, {900, 210},
                                       {1000, 215}};
  weight = std::clamp(weight, 1, 1000);
  for (std::size_t i = 1; i < std::size(kPoints); ++i) {
    const int* a = kPoints[i - 1];
    const int* b = kPoints[i];
    // The first point at or above the weight closes the segment. For 550 that is 500 to 600,
    // giving 100 + 50 * 80 / 100 = 140; the division drops any fraction.
    if (weight <= b[0]) return a[1] + (weight - a[0]) * (b[1] - a[1]) / (b[0] - a[0]);
  }
  return 215;
}

// Real family names are tried before aliases. The pointer returned refers to a string literal of
// the tables, so it stays valid after the name passed in is gone. Null means the name is in
// neither table.
const char* known_family(const std::string& name) {
  const std::string key = face_key(name);
  for (const Face& f : kFaces) {
    if (face_key(f.family) == key) return f.family;
  }
  for (const Alias& a : kAliases) {
    if (key == a.key) return a.family;
  }
  return nullptr;
}

}  // namespace

// Settles the family first, then the slant, then the weight, and returns a single candidate.
// Unlike a fontconfig search it offers no further substitutes should that file turn out to be
// unavailable.
std::vector<FaceCandidate> match_faces_in_table(const std::vector<std::string>& families,
                                                int weight, bool italic) {
  const char* family = nullptr;
  for (const std::string& name : families) {
    // The first known name wins and later ones are not looked at, even if they would fit the style
    // better.
    if ((family = known_family(name)) != nullptr) break;
  }
  if (family == nullptr) family = kDefaultFamily;
  // Held as a std::string so that the comparisons below look at the characters and not at pointer
  // values.
  const std::string wanted = family;

  const int want = fontconfig_weight(weight);
  const Face* best = nullptr;
  bool slant_found = false;
  for (const Face& f : kFaces) {
    if (wanted != f.family) continue;
    // A first pass finds out whether the family has the requested slant at all. If it had none,
    // the second pass would consider its rows whatever their slant, so a known family still yields
    // a face.
    slant_found |= f.italic == italic;
  }
  for (const Face& f : kFaces) {
    if (wanted != f.family || (slant_found && f.italic != italic)) continue;
    if (best == nullptr) {
      best = &f;
      continue;
    }
    // Distances are measured on fontconfig's scale. Weight 550 maps to 140, which is 60 from both
    // regular (80) and bold (200), so the heavier row wins. Weight 300 maps to 50, so upright
    // DejaVu Sans takes ExtraLight at distance 10 over regular at 30.
    const int d = std::abs(f.weight - want), best_d = std::abs(best->weight - want);
    if (d < best_d || (d == best_d && f.weight > best->weight)) best = &f;
  }

  FaceCandidate c;
  c.file = best->file;
  c.family = best->family;
  // These describe the row chosen, not the style asked for, so a caller can tell which parts of
  // the style still have to be synthesised.
  c.is_bold = best->weight >= kDemiBold;
  c.is_italic = best->italic;
  return {c};
}

std::string full_font_file(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file + ".full" : file.substr(0, dot) + ".full" + file.substr(dot);
}

}  // namespace platform::text_detail
