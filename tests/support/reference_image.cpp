// Reference-image comparison for pixel tests: exact, with actual and diff images on failure.
#include "tests/support/reference_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/raster/png_io.h"
#include "tests/support/picture_difference.h"

namespace {

// "scene.png" with ".diff.png" gives "scene.diff.png"; a path that does not end in ".png" keeps
// its whole name and gets the suffix appended.
std::string sibling(const std::string& path, const std::string& suffix) {
  const std::string ext = ".png";
  std::string stem = path;
  if (stem.size() >= ext.size() && stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0)
    stem.resize(stem.size() - ext.size());
  return stem + suffix;
}

// Only the exact value "1" switches recording on; unset, empty or "true" leaves the comparison
// running.
bool recording() {
  const char* v = std::getenv("LUMEQ_RECORD_REFERENCES");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// Reference pixels faded towards white, differing pixels pure red; covers both sizes.
platform::Surface make_diff(const platform::Surface& expected, const platform::Surface& actual) {
  // Taking the larger of each side keeps every pixel of both pictures in the diff, even when one
  // is wider and the other taller.
  const int w = std::max(expected.width(), actual.width());
  const int h = std::max(expected.height(), actual.height());
  platform::Surface diff(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool in_e = x < expected.width() && y < expected.height();
      const bool in_a = x < actual.width() && y < actual.height();
      const platform::ColorValue e = expected.pixel(x, y);
      // A pixel that only one picture covers counts as different whatever its colour, and the
      // order of the tests keeps actual from being read outside its bounds.
      if (!in_e || !in_a || e != actual.pixel(x, y)) {
        diff.set_pixel(x, y, platform::rgb(255, 0, 0));
      } else {
        // A channel of 0 becomes 191 and 255 becomes 191 + 63 = 254, so the sum stays within a
        // byte. Green and blue are at least 191 here, so a matching pixel cannot be mistaken for
        // the red of a difference, even where the reference itself is red.
        diff.set_pixel(x, y, platform::rgb(191 + platform::red_of(e) / 4, 191 + platform::green_of(e) / 4,
                                           191 + platform::blue_of(e) / 4));
      }
    }
  }
  return diff;
}

}  // namespace

::testing::AssertionResult matches_reference(const platform::Surface& actual, const std::string& png_path) {
  const std::string path = std::string(LUMEQ_SOURCE_DIR) + "/" + png_path;
  // Recording returns before any reference is read, so the new picture replaces the old one
  // without being compared with it.
  if (recording()) {
    if (!platform::write_png(path, actual))
      return ::testing::AssertionFailure() << "could not record reference " << path;
    return ::testing::AssertionSuccess();
  }
  const std::string actual_path = sibling(path, ".actual.png");
  const std::string diff_path = sibling(path, ".diff.png");
  platform::Surface expected(0, 0);
  if (!platform::read_png(path, &expected)) {
    // With no reference to compare against there is nothing to diff, so only the actual picture is
    // written.
    platform::write_png(actual_path, actual);
    return ::testing::AssertionFailure()
           << "missing or unreadable reference " << path << "; wrote " << actual_path
           << " (record with LUMEQ_RECORD_REFERENCES=1)";
  }
  std::ostringstream why;
  // Sizes are handled apart because difference() then reports every pixel of the larger picture
  // and (0, 0) as the first, which would make a misleading message.
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    why << "size differs: reference " << expected.width() << "x" << expected.height() << ", actual "
        << actual.width() << "x" << actual.height();
  } else {
    const picture::Difference d = picture::difference(expected, actual);
    const long differing = d.pixels;
    const int first_x = d.first_x, first_y = d.first_y;
    if (differing == 0) return ::testing::AssertionSuccess();
    // std::hex stays set on the stream, so the count and coordinates go in before it, in decimal,
    // and the saved flags are put back afterwards.
    std::ios_base::fmtflags f = why.flags();
    why << differing << " pixel(s) differ from " << png_path << "; first at (" << first_x << ", " << first_y
        << "): reference 0x" << std::hex << expected.pixel(first_x, first_y) << ", actual 0x"
        << actual.pixel(first_x, first_y);
    why.flags(f);
  }
  // Both kinds of mismatch arrive here; a match has already returned, so a passing comparison
  // writes no files.
  platform::write_png(actual_path, actual);
  platform::write_png(diff_path, make_diff(expected, actual));
  return ::testing::AssertionFailure() << why.str() << "; wrote " << actual_path << " and " << diff_path;
}
