// Recording what the views show: every animation frame of every view goes to a file (one per
// view) in the format the name gives. It is fed by the frame observers, so what is recorded is
// what was shown, and it finishes the files when the program ends.
#pragma once

#include <string>

// Checks the name and makes the first view's temporary file, so that a wrong name or a place
// that cannot be written fails before any window; then records from the first frame on. A
// progress line goes to standard error when progress is true and it is a terminal. False with one
// line in *error.
// fps: frames per second, 0 for the format's default.
bool start_recording(const std::string& path, int fps, bool progress, std::string* error);

// The file view number `number` (from 1, in the order views first show a frame) records to: the
// name itself for the first, then with "-2", "-3", ... before the extension (or the final '/').
std::string recording_path_for_view(const std::string& path, int number);

// The formats for --help: one line each, "<indent>.gif   animated GIF".
std::string record_formats_help(int indent);
