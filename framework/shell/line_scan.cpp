// The "%d" and "%lf %lf" scans of a console line that the programs' prompts read counts,
// entries, seeds and locations with.
#include "framework/shell/line_scan.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/raster/clamp_int.h"

namespace {

const char* skip_blanks(const char* text) {
  while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// One "%lf" field: 1 when a usable location value was read (end moved past it), 0 otherwise.
int scan_location_value(const char* text, const char** end, double* value) {
  char* stop = nullptr;
  const double read = std::strtod(text, &stop);
  if (stop == text || !std::isfinite(read) || std::fabs(read) > MAX_LOCATION_MAGNITUDE) return 0;
  *value = read;
  *end = stop;
  return 1;
}

}  // namespace

int scan_int_line(const char* line, int* value) {
  const char* text = skip_blanks(line);
  if (*text == '\0') return -1;
  char* stop = nullptr;
  const long long read = std::strtoll(text, &stop, 10);
  if (stop == text) return 0;
  // strtoll saturates beyond long long; bring that and anything else beyond int to int's ends,
  // so a huge count is simply too many and a huge matrix entry is an edge.
  *value = platform::clamp_int(read);
  return 1;
}

int scan_location_line(const char* line, double* x, double* y) {
  const char* text = skip_blanks(line);
  if (*text == '\0') return -1;
  if (scan_location_value(text, &text, x) == 0) return 0;
  return 1 + scan_location_value(text, &text, y);
}
