// The generator behind timequery's draws: one process-wide 32-bit state.
#include "programs/timequery/query_random.h"

#include <cstdint>

namespace timequery {
namespace {

std::uint32_t state = 0;

}  // namespace

void srand(int seed) { state = static_cast<std::uint32_t>(seed); }

int rand() {
  // Unsigned arithmetic wraps modulo 2^32, which is the rule itself.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

int uniform(int n) {
  const double draw = static_cast<double>(rand()) / RAND_LIMIT * n;
  return static_cast<int>(draw);
}

}  // namespace timequery
