// Internal to platform/text: what a Font holds, and the steps that open and size one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/font_library.h"
#include "platform/text/font_match.h"

namespace platform {

struct Font::Impl {
  FontRequest request;
  std::string family;
  std::string file;        // where the face was read from, and its index there
  int file_index = 0;
  FontMetrics metrics;
  std::array<int, 256> advances{};
  std::array<FT_UInt, 256> glyph_index{};
  FT_Face face = nullptr;  // null only for the built-in fallback of the system fonts
  int em = 0;              // the pixel size the face is set to
  bool embolden = false;   // bold asked for, but the face has no bold design
  bool oblique = false;    // italic asked for, but the face has no italic design
  int bold_extra = 0;      // pixels emboldening adds to each advance
  mutable std::array<std::unique_ptr<Glyph>, 256> glyphs;
  // Characters beyond Latin-1, and the faces that stand in for this one where it has no glyph:
  // DejaVu Sans, then fontconfig's ranking after this face, each opened at this em size when
  // first needed (a candidate that cannot be opened is cleared and never tried again).
  mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> wide_glyphs;
  mutable std::vector<text_detail::FaceCandidate> fallback_candidates;
  mutable std::vector<std::unique_ptr<Impl>> fallbacks;  // parallel to fallback_candidates
  mutable bool fallbacks_listed = false;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  Glyph render(unsigned char code) const;  // the face-less fallback draws hollow boxes
  Glyph render_index(FT_UInt index, int advance) const;  // a glyph of this face
  Glyph render_wide(char32_t code_point) const;
};

namespace text_detail {

// The system fonts' families; the proportional one is also the face of an empty request.
constexpr const char* kProportionalFamily = "DejaVu Sans";
constexpr const char* kFixedFamily = "DejaVu Sans Mono";
// Where characters beyond Latin-1 that a face lacks are looked for first.
constexpr const char* kFallbackFamily = "DejaVu Sans";

// Resolves the first of the families that fontconfig can give (or its substitute) and opens
// it with FreeType, noting whether bold or italic must be synthesised. Null when no font at
// all can be had.
std::unique_ptr<Font::Impl> open_face(const std::vector<std::string>& families, int weight,
                                      bool italic);
// Opens one candidate of match_faces; null when FreeType cannot use it.
std::unique_ptr<Font::Impl> open_candidate(const FaceCandidate& candidate, int weight, bool italic);

// Sets the em size (clamped to 1..kMaxEm) and measures the face at it. False when FreeType
// refuses the size.
bool size_face(Font::Impl& impl, int em);

}  // namespace text_detail
}  // namespace platform
