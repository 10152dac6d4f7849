// The options every program built on the framework takes: start-up reads them before any window
// exists and hands the rest of the command line to the program's main routine.
#pragma once

#include <string>
#include <vector>

struct FrameworkOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool start = false;  // press Start at once rather than wait paused
  bool timeline = false;  // open the timeline window with the views
  std::string record;  // where to record to; empty: no recording
  int fps = 0;         // frames per second of the recording; 0: its format's default
  std::string trace;   // where to write the event trace ("-": standard output); empty: none
  std::string replay;  // the trace to replay in place of the program's driver; empty: none
  int record_scale = 1;  // each pixel recorded as a block of record_scale x record_scale
  bool crisp = false;    // videos lossless in full colour rather than for every player
  bool console = false;  // headless: the console's text echoed to standard output
  // argv[0], then every argument that is not the framework's, for program_main; null-terminated.
  std::vector<char*> program_args;
};

constexpr int kMinRecordFps = 1;
constexpr int kMaxRecordFps = 100;
constexpr int kMaxRecordScale = 4;

// Reads the command line. Options start with "--" and may give their value as the next argument
// or after "="; "--" ends them, and everything after it (and every argument not starting with
// '-') goes to the program. On a mistake returns false with one line saying what is wrong.
bool parse_framework_options(int argc, char** argv, FrameworkOptions* options, std::string* error);

// What --help prints.
std::string framework_usage(const std::string& program);

// What --version prints: the program's name and the framework's version, on one line.
std::string framework_version_line(const std::string& program);

// The program's name for messages: the last part of argv[0].
std::string program_name_of(const char* argv0);
