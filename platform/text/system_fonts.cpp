// The two system fonts, made once on first use and kept until the process ends.
#include "platform/process/program_lines.h"
#include "platform/text/font.h"
#include "platform/text/font_internal.h"
#include "platform/text/font_metrics.h"

namespace platform {
namespace {

// Layouts are measured in these: an 8-pixel average width and a 16-pixel line.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 16;

// Without any usable font the programs still run; their text shows as boxes in an 8 x 16 cell.
std::unique_ptr<Font::Impl> faceless() {
  program_error_line("no font could be loaded; text is drawn as boxes");
  auto impl = std::make_unique<Font::Impl>();
  // family stays empty: no face was matched.
  impl->em = 13;
  impl->advances.fill(kCharWidth);
  FontMetrics& m = impl->metrics;
  m.ascent = 13;
  m.descent = 3;
  m.height = 16;
  m.internal_leading = 3;
  m.average_char_width = kCharWidth;
  m.max_char_width = kCharWidth;
  m.underline_position = 1;
  m.strike_out_position = 5;
  return impl;
}

// families: the wanted face, then a generic one fontconfig resolves on any desktop.
std::unique_ptr<Font::Impl> make_system_font(const char* face, const char* generic,
                                             int average_width) {
  std::unique_ptr<Font::Impl> impl = text_detail::open_face({face, generic}, 400, false);
  if (impl) {
    const int em = text_detail::em_for_targets(impl->face, average_width, kLineHeight);
    if (text_detail::size_face(*impl, em)) {
      impl->request.face = face;
      impl->request.char_height = em;
      return impl;
    }
  }
  impl = faceless();
  impl->request.face = face;
  impl->request.char_height = impl->em;
  return impl;
}

}  // namespace

const Font& system_fixed_font() {
  // Never destroyed: windows may still measure text while static objects go away.
  static const Font* font =
      new Font(make_system_font(text_detail::kFixedFamily, "monospace", kCharWidth));
  return *font;
}

const Font& system_font() {
  // Only the line height is matched; a proportional face has no one width to aim at.
  static const Font* font =
      new Font(make_system_font(text_detail::kProportionalFamily, "sans-serif", -1));
  return *font;
}

}  // namespace platform
