// The process-wide FreeType library, started lazily, once.
#include "platform/text/font_library.h"

namespace platform::text_detail {

FT_Library freetype() {
  // Deliberately never released: fonts may outlive every other static object.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
    return lib;
  }();
  return library;
}

}  // namespace platform::text_detail
