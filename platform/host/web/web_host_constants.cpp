// Build tool of the web build: writes the numbers the page side of the web host shares with
// web_host.cpp (web_host_layout_internal.h) as an emscripten JS library, $LumeqHost.
//   web_host_constants OUTPUT.js
#include <cstdio>
#include <string>

#include "platform/host/web/web_host_layout_internal.h"

namespace {

// Escapes only the double quote and the backslash, so a name must hold no line break or other
// control character.
std::string quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    out += *p;
  }
  return out + "\"";
}

// N is deduced from the array, so a table can grow without a change here. Entries keep table
// order; kPointerShapes gives {"Hidden": 0, "Arrow": 1, "IBeam": 2}.
template <std::size_t N>
std::string object_of(const platform::web::NamedNumber (&table)[N]) {
  std::string out = "{";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += ", ";
    out += quoted(table[i].name) + ": " + std::to_string(table[i].value);
  }
  return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_host_constants OUTPUT.js\n");
    return 2;
  }
  using namespace platform::web;
  // Adjacent literals join before any + is applied, so each + has a std::string on its left or
  // right.
  const std::string text =
      "// Written by web_host_constants from web_host_layout_internal.h at build time.\n"
      "mergeInto(LibraryManager.library, {\n"
      "  $LumeqHost: {\n"
      "    field: " + object_of(kEventFields) + ",\n"
      "    fieldCount: " + std::to_string(kFieldCount) + ",\n"
      "    type: " + object_of(kEventTypes) + ",\n"
      "    pointer: " + object_of(kPointerShapes) + ",\n"
      "    keys: " + object_of(kBrowserKeys) + ",\n"
      "    keyOther: " + std::to_string(kBrowserKeyOther) + ",\n"
      "  },\n"
      "});\n";
  // Binary mode keeps each \n as one byte on every build platform; an existing output is
  // truncated.
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose stands first so that the file is closed even after a short write; it also flushes, so a
  // full disk may show only here.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "web_host_constants: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
