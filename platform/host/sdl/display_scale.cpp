// Choosing the display scale from LUMEQ_SCALE, GDK_SCALE or the X resource Xft.dpi.
#include "platform/host/sdl/display_scale.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/process/program_lines.h"

namespace platform::sdl {
namespace {

// A whole number 1 to 4 with nothing around it but blanks; 0 for anything else.
int whole_scale(const char* text) {
  if (text == nullptr) return 0;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' || value < 1 || value > kMaxDisplayScale) return 0;
  return static_cast<int>(value);
}

// The value of the line "Xft.dpi: N" of a resource database's text; 0 when there is none.
double xft_dpi(const char* resources) {
  if (resources == nullptr) return 0;
  static constexpr char kName[] = "Xft.dpi:";
  for (const char* line = resources; *line != '\0';) {
    if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
      char* end = nullptr;
      const double dpi = std::strtod(line + sizeof kName - 1, &end);
      return std::isfinite(dpi) && dpi > 0 ? dpi : 0;
    }
    const char* next = std::strchr(line, '\n');
    if (next == nullptr) break;
    line = next + 1;
  }
  return 0;
}

}  // namespace

int choose_display_scale(const char* lumeq_scale, const char* gdk_scale, const char* x_resources,
                         std::string* problem) {
  if (lumeq_scale != nullptr && *lumeq_scale != '\0') {
    if (const int scale = whole_scale(lumeq_scale)) return scale;
    if (problem != nullptr) {
      *problem = "LUMEQ_SCALE must be a whole number from 1 to 4; \"" + std::string(lumeq_scale) +
                 "\" is not, so it is not used";
    }
  }
  if (const int scale = whole_scale(gdk_scale)) return scale;
  const double dpi = xft_dpi(x_resources);
  const double scale = std::floor(dpi / 96.0);
  return scale < 1 ? 1 : scale > kMaxDisplayScale ? kMaxDisplayScale : static_cast<int>(scale);
}

int display_scale(bool on_x11) {
  std::string resources;
  const char* lumeq_scale = std::getenv("LUMEQ_SCALE");
  const char* gdk_scale = std::getenv("GDK_SCALE");
  // The resources are read only when nothing else decides: opening a second connection costs a
  // round trip.
  if (on_x11 && whole_scale(lumeq_scale) == 0 && whole_scale(gdk_scale) == 0) {
    if (Display* display = XOpenDisplay(nullptr)) {
      if (const char* text = XResourceManagerString(display)) resources = text;
      XCloseDisplay(display);
    }
  }
  std::string problem;
  const int scale = choose_display_scale(lumeq_scale, gdk_scale, resources.c_str(), &problem);
  if (!problem.empty()) {
    program_error_line(problem);
  }
  return scale;
}

}  // namespace platform::sdl
