// The floor of a program's start-up on this desktop stack: a program that links SDL2, FreeType,
// fontconfig and libpng, as every Lumeq program does, calls one function of each so that each is
// loaded, and prints one line. startup_bench runs it beside `depthwalk --help`.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>

int main() {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(nullptr, &major, &minor, &patch);
  std::printf("SDL %d.%d, FreeType %d, fontconfig %d, libpng %lu\n", sdl.major, sdl.minor, major,
              FcGetVersion(), static_cast<unsigned long>(png_access_version_number()));
  return 0;
}
