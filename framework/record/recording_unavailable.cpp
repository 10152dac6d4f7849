// Recording in a build without the encoders (the web page, where pictures already leave through
// the page): --record is refused with a line that says why.
#include "framework/record/recording.h"

bool start_recording(const std::string&, int, bool, std::string* error) {
  *error = "this build cannot record (--record needs the desktop build)";
  return false;
}

std::string recording_path_for_view(const std::string& path, int) { return path; }
