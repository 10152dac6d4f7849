// Font: a resolved, sized face with its metrics, Latin-1 advances and a per-code glyph cache.
#include "platform/text/font.h"

#include <algorithm>

#include "platform/text/font_internal.h"
#include "platform/text/font_match.h"
#include "platform/text/font_metrics.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H

namespace platform {

namespace {

// One pinned way to load glyphs: the light auto-hinter only moves outlines vertically, so
// bitmaps stay on the design advances we measure; embedded bitmaps would vary by face.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_NO_BITMAP;

// Slant of a synthesised oblique: about 12 degrees, in 16.16.
constexpr FT_Fixed kObliqueShear = 0x3666;

// A hollow box for every visible code: what the face-less fallback font draws.
Glyph fallback_glyph(const Font::Impl& impl, unsigned char code) {
  Glyph g;
  g.advance = impl.advances[code];
  // These codes keep their advance but get no box, so they take up space and draw nothing.
  if (code <= 32 || code == 127 || code == 160) return g;
  // Leaves a free column on each side and stands the box on the baseline: advance 8 and ascent 12
  // give a 6 x 10 box with left 1 and top 10. The lower bound of 1 keeps tiny sizes from giving a
  // zero or negative size.
  g.width = std::max(1, g.advance - 2);
  g.height = std::max(1, impl.metrics.ascent - 2);
  g.left = 1;
  g.top = g.height;
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (y == 0 || y == g.height - 1 || x == 0 || x == g.width - 1) {
        g.coverage[static_cast<std::size_t>(y) * g.width + x] = 255;
      }
    }
  }
  return g;
}

void copy_bitmap(const FT_Bitmap& bitmap, Glyph& g) {
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  // Sized before the early return, so coverage holds width times height entries even when there is
  // no buffer to read.
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  if (g.width == 0 || g.height == 0 || !bitmap.buffer) return;
  // Scales the highest grey level to 255: 256 greys pass through unchanged, while a converted
  // one-bit bitmap with 2 greys maps 0 and 1 to 0 and 255.
  const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  for (int y = 0; y < g.height; ++y) {
    // A negative pitch stores the rows bottom-up.
    const int row = bitmap.pitch >= 0 ? y : g.height - 1 - y;
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) *
                                                   (bitmap.pitch >= 0 ? bitmap.pitch : -bitmap.pitch);
    std::uint8_t* dst = &g.coverage[static_cast<std::size_t>(y) * g.width];
    for (int x = 0; x < g.width; ++x) dst[x] = static_cast<std::uint8_t>(src[x] * 255 / levels);
  }
}

}  // namespace

Glyph Font::Impl::render(unsigned char code) const {
  if (!face) return fallback_glyph(*this, code);
  return render_index(glyph_index[code], advances[code]);
}

Glyph Font::Impl::render_index(FT_UInt index, int advance) const {
  Glyph g;
  g.advance = advance;
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (embolden) FT_Outline_EmboldenXY(&slot->outline, bold_extra * 64, 0);
    if (oblique) {
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    copy_bitmap(slot->bitmap, g);
  } else {
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    if (FT_Bitmap_Convert(text_detail::freetype(), &slot->bitmap, &converted, 1) == 0) {
      copy_bitmap(converted, g);
    }
    FT_Bitmap_Done(text_detail::freetype(), &converted);
  }
  return g;
}

Glyph Font::Impl::render_wide(char32_t code_point) const {
  // The face-less fallback draws a box as it does for every visible Latin-1 code.
  if (!face) return fallback_glyph(*this, 'M');
  if (const FT_UInt own = FT_Get_Char_Index(face, code_point); own != 0) {
    return render_index(own, text_detail::glyph_advance(face, own, em, bold_extra));
  }
  if (!fallbacks_listed) {
    fallbacks_listed = true;
    // DejaVu Sans in this face's style first: it has the arrows, the Greek letters and the
    // mathematical signs, and the web page holds its uncut files, so a character drawn from it
    // looks the same in both. Then fontconfig's ranking of this face's own request (its
    // substitutes, then every other face by closeness) for what DejaVu Sans lacks too.
    fallback_candidates = text_detail::match_fallback_faces(text_detail::kFallbackFamily, request.weight,
                                                            request.italic);
    for (text_detail::FaceCandidate& c : text_detail::match_faces({family}, request.weight, request.italic, 64)) {
      fallback_candidates.push_back(std::move(c));
    }
    // This face itself and a face listed twice are never opened.
    for (std::size_t i = 0; i < fallback_candidates.size(); ++i) {
      text_detail::FaceCandidate& c = fallback_candidates[i];
      bool seen = c.file == file && c.index == file_index;
      for (std::size_t j = 0; j < i && !seen; ++j) {
        seen = fallback_candidates[j].file == c.file && fallback_candidates[j].index == c.index;
      }
      if (seen) c.file.clear();
    }
    fallbacks.resize(fallback_candidates.size());
  }
  for (std::size_t i = 0; i < fallback_candidates.size(); ++i) {
    if (!fallbacks[i]) {
      if (fallback_candidates[i].file.empty()) continue;
      fallbacks[i] = text_detail::open_candidate(fallback_candidates[i], request.weight, request.italic);
      if (!fallbacks[i] || !text_detail::size_face(*fallbacks[i], em)) {
        fallbacks[i].reset();
        fallback_candidates[i].file.clear();  // not tried again
        continue;
      }
    }
    const Impl& stand_in = *fallbacks[i];
    if (const FT_UInt index = FT_Get_Char_Index(stand_in.face, code_point); index != 0) {
      return stand_in.render_index(index, text_detail::glyph_advance(stand_in.face, index, stand_in.em,
                                                                      stand_in.bold_extra));
    }
  }
  return render_index(0, text_detail::glyph_advance(face, 0, em, bold_extra));
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
Font::~Font() = default;

namespace text_detail {

std::unique_ptr<Font::Impl> open_face(const std::vector<std::string>& families, int weight,
                                      bool italic) {
  FT_Library library = freetype();
  if (!library) return nullptr;
  for (const FaceCandidate& candidate : match_faces(families, weight, italic)) {
    if (std::unique_ptr<Font::Impl> impl = open_candidate(candidate, weight, italic)) return impl;
  }
  return nullptr;
}

std::unique_ptr<Font::Impl> open_candidate(const FaceCandidate& candidate, int weight, bool italic) {
  FT_Library library = freetype();
  if (!library || candidate.file.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, candidate.file.c_str(), candidate.index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Faces without a Unicode map (symbol fonts) are read through their first map.
  if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  auto impl = std::make_unique<Font::Impl>();
  impl->face = face;
  impl->file = candidate.file;
  impl->file_index = candidate.index;
  impl->family = !candidate.family.empty() ? candidate.family
                 : face->family_name       ? face->family_name
                                           : "";
  impl->embolden = weight >= 600 && !candidate.is_bold;
  impl->oblique = italic && !candidate.is_italic;
  return impl;
}

bool size_face(Font::Impl& impl, int em) {
  impl.em = std::clamp(em, 1, kMaxEm);
  if (FT_Set_Pixel_Sizes(impl.face, 0, static_cast<FT_UInt>(impl.em)) != 0) return false;
  // Rounds em / 24 to the nearest pixel, with at least 1: em 16 gives 1 and em 36 gives 2. It must
  // be known before measuring, which takes it as input.
  impl.bold_extra = impl.embolden ? std::max(1, (impl.em + 12) / 24) : 0;
  const MeasuredFace measured = measure_face(impl.face, impl.em, impl.bold_extra);
  impl.metrics = measured.metrics;
  impl.advances = measured.advances;
  impl.glyph_index = measured.glyph_index;
  return true;
}

}  // namespace text_detail

std::unique_ptr<Font> Font::open(const FontRequest& request) {
  const std::string face_name = request.face.empty() ? text_detail::kProportionalFamily : request.face;
  std::vector<std::string> families{face_name};
  const std::string stand_in = text_detail::stand_in_family(face_name);
  if (!stand_in.empty()) families.push_back(stand_in);

  std::unique_ptr<Impl> impl = text_detail::open_face(families, request.weight, request.italic);
  if (!impl) return nullptr;

  int em = 0;
  if (request.char_height > 0) {
    em = request.char_height;
  } else if (request.char_height < 0) {
    // -INT_MIN does not exist; any cell this tall is clamped anyway.
    const int cell = request.char_height < -4 * text_detail::kMaxEm ? 4 * text_detail::kMaxEm
                                                                     : -request.char_height;
    em = text_detail::em_for_cell_height(impl->face, cell);
  } else {
    em = system_font().impl_->em;
  }
  if (!text_detail::size_face(*impl, em)) return nullptr;
  impl->request = request;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const FontRequest& Font::request() const { return impl_->request; }
const std::string& Font::family() const { return impl_->family; }
const FontMetrics& Font::metrics() const { return impl_->metrics; }
int Font::advance(unsigned char code) const { return impl_->advances[code]; }
bool Font::underline() const { return impl_->request.underline; }
bool Font::strike_out() const { return impl_->request.strike_out; }

// Renders a code on first use and keeps it, including a blank result from a failed render, which
// is not retried. The reference stays valid for the life of the Font. Although const, the call
// fills the cache without a lock, so threads sharing a Font must synchronise.
const Glyph& Font::glyph(unsigned char code) const {
  std::unique_ptr<Glyph>& slot = impl_->glyphs[code];
  if (!slot) slot = std::make_unique<Glyph>(impl_->render(code));
  return *slot;
}

const Glyph& Font::glyph_of(char32_t code_point) const {
  if (code_point < 256) return glyph(static_cast<unsigned char>(code_point));
  std::unique_ptr<Glyph>& slot = impl_->wide_glyphs[code_point];
  if (!slot) slot = std::make_unique<Glyph>(impl_->render_wide(code_point));
  return *slot;
}

int Font::advance_of(char32_t code_point) const {
  return code_point < 256 ? advance(static_cast<unsigned char>(code_point)) : glyph_of(code_point).advance;
}

}  // namespace platform
