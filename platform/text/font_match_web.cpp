// Face resolution in the web build: the fixed table in place of fontconfig, and each font file
// fetched from the page's fonts/ folder the first time a face needs it.
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/text/font_match.h"
#include "platform/text/font_table.h"

namespace platform::text_detail {
namespace {

constexpr const char* kFontFolder = "/fonts/";
constexpr const char* kFontAddress = "fonts/";

// The page holds every face of the table, but a program uses two or three: the rest are never
// downloaded. Waiting for the file yields to the browser, like every wait in the web build.
bool fetch_once(const std::string& file) {
  const std::string path = kFontFolder + file;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
  emscripten_wget((kFontAddress + file).c_str(), path.c_str());
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::vector<FaceCandidate> match_faces(const std::vector<std::string>& families, int weight,
                                       bool italic, int limit) {
  std::vector<FaceCandidate> out;
  for (FaceCandidate& c : match_faces_in_table(families, weight, italic)) {
    if (static_cast<int>(out.size()) >= limit) break;
    if (!fetch_once(c.file)) continue;
    c.file = kFontFolder + c.file;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<FaceCandidate> match_fallback_faces(const std::string& family, int weight, bool italic) {
  std::vector<FaceCandidate> out;
  for (FaceCandidate& c : match_faces_in_table({family}, weight, italic)) {
    // The uncut file, fetched only here: a page that draws Latin-1 alone never asks for it.
    // Without it the Latin-1 cut still serves what it has.
    std::string file = full_font_file(c.file);
    if (!fetch_once(file)) file = c.file;
    if (!fetch_once(file)) continue;
    c.file = kFontFolder + file;
    out.push_back(std::move(c));
    break;
  }
  return out;
}

}  // namespace platform::text_detail
