// Face resolution through fontconfig: families in order, then the desktop's own substitutes.
#include "platform/text/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <cctype>

#include "platform/text/font_library.h"

namespace platform::text_detail {
namespace {

std::string lower_without_spaces(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

}  // namespace

std::string stand_in_family(const std::string& face) {
  // Desktops without the proprietary faces still lay text out the same with these, since
  // their advance widths match glyph for glyph.
  static const struct {
    const char* face;
    const char* stand_in;
  } kStandIns[] = {
      {"arial", "Liberation Sans"},
      {"timesnewroman", "Liberation Serif"},
      {"couriernew", "Liberation Mono"},
  };
  const std::string key = lower_without_spaces(face);
  for (const auto& s : kStandIns) {
    if (key == s.face) return s.stand_in;
  }
  return "";
}

std::vector<FaceCandidate> match_faces(const std::vector<std::string>& families, int weight,
                                       bool italic, int limit) {
  std::vector<FaceCandidate> out;
  if (!fontconfig_ready()) return out;
  FcConfig* config = FcConfigGetCurrent();

  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return out;
  for (const std::string& family : families) {
    if (family.empty()) continue;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
      FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
  if (!fonts) return out;

  for (int i = 0; i < fonts->nfont && static_cast<int>(out.size()) < limit; ++i) {
    std::unique_ptr<FcPattern, PatternDeleter> font(
        FcFontRenderPrepare(config, pattern.get(), fonts->fonts[i]));
    if (!font) continue;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font.get(), FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
      continue;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FaceCandidate c;
    c.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) == FcResultMatch) c.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) == FcResultMatch && family) {
      c.family = reinterpret_cast<const char*>(family);
    }
    // Style as the file itself declares it: the prepared pattern carries the requested one.
    int font_weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &font_weight);
    c.is_bold = font_weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
    c.is_italic = slant != FC_SLANT_ROMAN;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace platform::text_detail
