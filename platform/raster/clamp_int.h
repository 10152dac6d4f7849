// Narrowing a wide integer to int at int's ends: sums of ints taken in 64 bits come back as
// the nearest int instead of wrapping.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

inline int clamp_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace platform
