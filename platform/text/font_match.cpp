// Face resolution through fontconfig: families in order, then the desktop's own substitutes.
#include "platform/text/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace platform::text_detail {
namespace {

// Loads fontconfig's configuration once; false when it cannot.
bool fontconfig_ready() {
  // The static keeps the first outcome, so a failed start is not retried and each later match
  // returns an empty list.
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

// Owning the fontconfig objects through these deleters lets match_faces return or continue at any
// point without leaking them.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

}  // namespace

std::vector<FaceCandidate> match_faces(const std::vector<std::string>& families, int weight,
                                       bool italic, int limit) {
  std::vector<FaceCandidate> out;
  if (!fontconfig_ready()) return out;
  FcConfig* config = FcConfigGetCurrent();

  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return out;
  for (const std::string& family : families) {
    if (family.empty()) continue;
    // Values are appended, so the order of families is their order of preference.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // This only states a preference to the sort, so each result is tested for scalability again
  // below.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must come before the sort, which expects a completed pattern: first the
  // configuration's rules, then defaults for whatever is still unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  // FcTrue trims the list, dropping fonts that add no characters beyond those ranked before them.
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
      FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
  if (!fonts) return out;

  // The limit counts accepted candidates, so skipped fonts do not use it up.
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
    // The string belongs to the prepared pattern, which is destroyed at the end of this pass, so
    // it is copied into the candidate.
    c.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) == FcResultMatch) c.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) == FcResultMatch && family) {
      c.family = reinterpret_cast<const char*>(family);
    }
    // Style as the file itself declares it: the prepared pattern carries the requested one.
    int font_weight = FC_WEIGHT_REGULAR;
    // If the font declares no weight, regular stays in place. Semi-bold already counts as bold,
    // which keeps open_candidate from thickening it further.
    FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &font_weight);
    c.is_bold = font_weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
    // Oblique counts as italic here, so no second slant is added.
    c.is_italic = slant != FC_SLANT_ROMAN;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<FaceCandidate> match_fallback_faces(const std::string& family, int weight, bool italic) {
  return match_faces({family}, weight, italic, 1);
}

}  // namespace platform::text_detail
