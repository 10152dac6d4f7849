// Internal to platform/text: the process-wide FreeType library.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::text_detail {

// Initialised on first use and kept until the process ends, so that a Font destroyed during
// static destruction still finds its library. Null when FreeType cannot start.
FT_Library freetype();

}  // namespace platform::text_detail
