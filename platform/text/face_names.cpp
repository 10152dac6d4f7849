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

const std::vector<StandIn>& stand_ins() {
  // Desktops without the proprietary faces still lay text out the same with these, since
  // their advance widths match glyph for glyph.
  static const std::vector<StandIn> table = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  return table;
}

std::string stand_in_family(const std::string& face) {
  const std::string key = face_key(face);
  for (const StandIn& s : stand_ins()) {
    if (key == face_key(s.face)) return s.stand_in;
  }
  return "";
}

}  // namespace platform::text_detail
