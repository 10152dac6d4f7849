// Fonts: resolved by face name through fontconfig, rasterised by FreeType, measured and cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct FontRequest {
  std::string face;       // empty: the default face (the proportional system font's family)
  int char_height = 0;    // pixels, without internal leading (the em size); 0: the default
                          // height; negative: -char_height is the cell height (ascent + descent)
  int weight = 400;       // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
};

struct FontMetrics {
  int height = 0;             // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int average_char_width = 0;
  int max_char_width = 0;
  // Where text_out draws the lines of an underlined or struck-out font, relative to the
  // baseline row boundary: the underline's top row is underline_position rows below it (0 is
  // the first row under the glyphs), the strike-out's top row strike_out_position rows above
  // it. Both lie inside the cell (ascent above, descent below); thicknesses are at least 1.
  int underline_position = 0;
  int underline_thickness = 1;
  int strike_out_position = 0;
  int strike_out_thickness = 1;
};

// One rasterised character: 8-bit grey coverage, width x height, rows top to bottom.
struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // Null only when no font at all can be had; an unknown face gets a substitute.
  static std::unique_ptr<Font> open(const FontRequest& request);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontRequest& request() const;
  const std::string& family() const;  // the family fontconfig matched
  const FontMetrics& metrics() const;
  int advance(unsigned char code) const;   // character codes 0..255 read as Latin-1
  const Glyph& glyph(unsigned char code) const;  // rasterised once, then cached
  // Any Unicode character: below 256 exactly as the two above; beyond, from this face, or when
  // it has none from the first face fontconfig ranks after it that has one (this face's
  // default glyph when none has). Rasterised once, then cached.
  int advance_of(char32_t code_point) const;
  const Glyph& glyph_of(char32_t code_point) const;
  bool underline() const;
  bool strike_out() const;

  struct Impl;

 private:
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;

  // They fall back to a built-in face-less font when the system has no font at all.
  friend const Font& system_fixed_font();
  friend const Font& system_font();
};

// The fixed-pitch system font (average width 8, height plus external leading 16 where the
// fonts allow) that the window layouts are measured in.
const Font& system_fixed_font();
// The proportional system font: controls' captions, font index 0 of the framework.
const Font& system_font();

}  // namespace platform
