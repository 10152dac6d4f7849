// The "%d" scan of a console line that the programs' prompts read counts, entries and seeds with.
#include "framework/shell/line_scan.h"

#include <cctype>
#include <cstdlib>

#include "platform/raster/clamp_int.h"

int scan_int_line(const char* line, int* value) {
  const char* text = line;
  while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '\0') return -1;
  char* stop = nullptr;
  const long long read = std::strtoll(text, &stop, 10);
  if (stop == text) return 0;
  // strtoll saturates beyond long long; bring that and anything else beyond int to int's ends,
  // so a huge count is simply too many and a huge matrix entry is an edge.
  *value = platform::clamp_int(read);
  return 1;
}
