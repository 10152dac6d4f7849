// The table of recording formats and what is worked out from it.
#include "framework/record/record_formats_internal.h"

#include <cctype>
#include <vector>

#include "framework/record/recording.h"
#include "framework/record/video_plugin_internal.h"

namespace {

const RecordFormat kFormats[] = {
    // Delays are whole hundredths, and players show a delay of 1 as 10: at 50 a second every
    // delay is 2 and the GIF plays at its speed everywhere.
    {".gif", "animated GIF", make_gif_writer, 50, nullptr, false},
    {".mp4", "H.264 video", make_mp4_writer, 60, video_encoders_available, false},
    {".webm", "VP9 video", make_webm_writer, 60, video_encoders_available, false},
    {"/", "a folder of PNG frames", make_png_frames_writer, 60, nullptr, true},
};

bool ends_with_ignoring_case(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  const std::size_t start = s.size() - tail.size();
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[start + i])) != tail[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const RecordFormat> record_formats() { return kFormats; }

const RecordFormat* record_format_of(const std::string& path) {
  for (const RecordFormat& format : kFormats) {
    const std::string suffix = format.suffix;
    // "run.gif" but not ".gif"; a folder may be named by "/" alone (the root is refused later).
    if (ends_with_ignoring_case(path, suffix) && (format.IsFolder() || path.size() > suffix.size())) return &format;
  }
  return nullptr;
}

std::string unknown_record_format_error(const std::string& path) {
  std::vector<std::string> files;
  std::string folder;
  for (const RecordFormat& format : kFormats) {
    if (format.IsFolder()) {
      folder = std::string(", or in ") + format.suffix + " for " + format.description;
    } else {
      files.push_back(format.suffix);
    }
  }
  std::string endings;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) endings += i + 1 == files.size() ? " or " : ", ";
    endings += files[i];
  }
  return "cannot record to \"" + path + "\": the name must end in " + endings + folder;
}

std::string record_formats_help(int indent) {
  std::string text;
  for (const RecordFormat& format : kFormats) {
    std::string line = std::string(static_cast<std::size_t>(indent), ' ') + format.suffix;
    line.resize(static_cast<std::size_t>(indent) + 7, ' ');
    text += line + format.description + "\n";
  }
  return text;
}
