// Run-length encoding of whole pictures, compared and filled a row at a time.
#include "framework/core/picture_runs.h"

#include <algorithm>

namespace picture_runs {

void encode(const platform::Surface& picture, std::vector<std::uint32_t>& out) {
  const std::size_t width = static_cast<std::size_t>(picture.width());
  const std::size_t height = static_cast<std::size_t>(picture.height());
  if (width == 0 || height == 0) return;
  // Rows are contiguous, so the picture is one array and a run may go on into the next row.
  const platform::ColorValue* pixels = picture.row(0);
  const std::size_t total = width * height;
  std::size_t at = 0;
  while (at < total) {
    const platform::ColorValue color = pixels[at];
    std::size_t end = at + 1;
    while (end < total && pixels[end] == color && end - at < 0xFFFFFFFFu) ++end;
    out.push_back(static_cast<std::uint32_t>(end - at));
    out.push_back(color);
    at = end;
  }
}

void decode(const std::uint32_t* runs, std::size_t count, platform::Surface& picture) {
  const std::size_t total = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  if (total == 0) return;
  platform::ColorValue* pixels = picture.row(0);
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < count && at < total; i += 2) {
    const std::size_t length = std::min<std::size_t>(runs[i], total - at);
    std::fill_n(pixels + at, length, runs[i + 1]);
    at += length;
  }
}

}  // namespace picture_runs
