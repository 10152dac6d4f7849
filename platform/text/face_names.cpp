// Face names as matching compares them, and the stand-ins for the well-known proprietary faces.
#include <cctype>

#include "platform/text/font_match.h"

namespace platform::text_detail {

std::string face_key(const std::string& face) {
  std::string out;
  for (unsigned char c : face) {
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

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
  const std::string key = face_key(face);
  for (const auto& s : kStandIns) {
    if (key == s.face) return s.stand_in;
  }
  return "";
}

}  // namespace platform::text_detail
