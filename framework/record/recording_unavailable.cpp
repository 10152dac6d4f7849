// Recording in a build without the encoders (the web page, where pictures already leave through
// the page): --record is refused with a line that says why.
#include "framework/record/recording.h"

bool start_recording(const RecordingRequest&, std::string* error) {
  *error = "this build cannot record (--record needs the desktop build)";
  return false;
}

std::string recording_path_for_view(const std::string& path, int) { return path; }

std::string record_formats_help(int indent) { return std::string(static_cast<std::size_t>(indent), ' ') + "(none in this build)\n"; }
