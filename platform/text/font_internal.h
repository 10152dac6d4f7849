// Internal to platform/text: what a Font holds, and the steps that open and size one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/font_library.h"

namespace platform {

struct Font::Impl {
  FontRequest request;
  std::string family;
  FontMetrics metrics;
  std::array<int, 256> advances{};
  std::array<FT_UInt, 256> glyph_index{};
  FT_Face face = nullptr;  // null only for the built-in fallback of the system fonts
  int em = 0;              // the pixel size the face is set to
  bool embolden = false;   // bold asked for, but the face has no bold design
  bool oblique = false;    // italic asked for, but the face has no italic design
  int bold_extra = 0;      // pixels emboldening adds to each advance
  mutable std::array<std::unique_ptr<Glyph>, 256> glyphs;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  Glyph render(unsigned char code) const;  // the face-less fallback draws hollow boxes
};

namespace text_detail {

// The system fonts' families; the proportional one is also the face of an empty request.
constexpr const char* kProportionalFamily = "DejaVu Sans";
constexpr const char* kFixedFamily = "DejaVu Sans Mono";

// Resolves the first of the families that fontconfig can give (or its substitute) and opens
// it with FreeType, noting whether bold or italic must be synthesised. Null when no font at
// all can be had.
std::unique_ptr<Font::Impl> open_face(const std::vector<std::string>& families, int weight,
                                      bool italic);

// Sets the em size (clamped to 1..kMaxEm) and measures the face at it. False when FreeType
// refuses the size.
bool size_face(Font::Impl& impl, int em);

}  // namespace text_detail
}  // namespace platform
