// Recording what the views show: every animation frame of every view goes to a file (one per
// view) in the format the name gives. It is fed by the frame observers, so what is recorded is
// what was shown, and it finishes the files when the program ends.
#pragma once

#include <string>

// Checks the name and makes the first view's temporary file, so that a wrong name or a place
// that cannot be written fails before any window; then records from the first frame on. A
// progress line goes to standard error when progress is true and it is a terminal. False with one
// line in *error.
struct RecordingRequest {
  std::string path;
  int fps = 0;            // frames per second; 0: the format's default
  int scale = 1;          // each pixel as a block of scale x scale
  bool crisp = false;     // videos lossless in 4:4:4 rather than 4:2:0 for every player
  bool progress = false;  // the progress line (only ever on a terminal)
};
bool start_recording(const RecordingRequest& request, std::string* error);

// The file view number `number` (from 1, in the order views first show a frame) records to: the
// name itself for the first, then with "-2", "-3", ... before the extension (or the final '/').
std::string recording_path_for_view(const std::string& path, int number);

// The formats for --help: one line each, "<indent>.gif   animated GIF".
std::string record_formats_help(int indent);
