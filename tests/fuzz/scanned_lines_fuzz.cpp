// The typed-line parsers of the programs (vertex count, matrix entries, locations, the seed)
// against the C library's own scan of the same line: the same result wherever the scan is
// defined, values brought to int's ends where it is not, and no location that is not finite
// or lies beyond the bound.
#include <cctype>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/shell/line_scan.h"
#include "programs/timequery/time_query.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Whether the only letters in the line are exponent marks with their digits ("5e-1").
bool only_whole_exponents(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!std::isalpha(static_cast<unsigned char>(line[i]))) continue;
    if (line[i] != 'e' && line[i] != 'E') return false;
    std::size_t digit = i + 1;
    if (digit < line.size() && (line[digit] == '+' || line[digit] == '-')) ++digit;
    if (digit >= line.size() || !std::isdigit(static_cast<unsigned char>(line[digit]))) return false;
  }
  return true;
}

bool usable_location(double v) { return std::isfinite(v) && std::fabs(v) <= MAX_LOCATION_MAGNITUDE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A console line is a C string: it ends at the first NUL.
  const std::string line(reinterpret_cast<const char*>(data), size);
  const char* text = line.c_str();

  // glibc's scan of a number beyond long long saturates, as strtoll does.
  long long wide = 0;
  const int scanned = std::sscanf(text, "%lld", &wide);
  const int want = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);

  int value = 12345;
  const int got = scan_int_line(text, &value);
  fuzz_check(got == scanned, "the count of integers", line);
  fuzz_check(value == (got == 1 ? want : 12345), "the integer", line);

  int seed = 12345;
  const int seeded = parse_seed(text, &seed);
  fuzz_check(seeded == (scanned == 1 ? 1 : 0), "a seed was read", line);
  fuzz_check(seed == (seeded == 1 ? want : 12345), "the seed", line);

  double x = 7, y = 7;
  const int located = scan_location_line(text, &x, &y);
  fuzz_check(located >= -1 && located <= 2, "a count of coordinates", line);
  fuzz_check(located >= 1 ? usable_location(x) : x == 7, "x", line);
  fuzz_check(located == 2 ? usable_location(y) : y == 7, "y", line);
  // With other letters in the line glibc's scan and its strtod part ways ("0x" fails the one and
  // reads 0 in the other, "7e 77" is two numbers to the one and 7 followed by text to the other);
  // such lines are held to the rules above only.
  if (only_whole_exponents(line)) {
    double sx = 0, sy = 0;
    const int pair = std::sscanf(text, "%lf %lf", &sx, &sy);
    int want_located = pair;
    if (pair >= 1 && !usable_location(sx)) {
      want_located = 0;
    } else if (pair == 2 && !usable_location(sy)) {
      want_located = 1;
    }
    fuzz_check(located == want_located, "the count of coordinates", line);
    fuzz_check(located < 1 || x == sx, "x as scanned", line);
    fuzz_check(located < 2 || y == sy, "y as scanned", line);
  }
  return 0;
}
