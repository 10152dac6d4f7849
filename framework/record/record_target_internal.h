// Where a recording goes: a file written under a temporary name beside it and renamed over it at
// the end, so that no file looks complete before it is; or, for a device or a pipe (which cannot
// be renamed over), the named file itself.
#pragma once

#include <string>

class RecordTarget {
 public:
  // folder: the target is a folder of frame files (name ends in '/').
  RecordTarget(std::string final_path, bool folder);
  ~RecordTarget();  // removes what a target not committed left behind
  RecordTarget(const RecordTarget&) = delete;
  RecordTarget& operator=(const RecordTarget&) = delete;

  // Checks the place and makes the temporary file or folder, so that a path that cannot be
  // written fails before the recording starts. False with one line in *error.
  bool Prepare(std::string* error);
  // What the writer opens: the temporary name, or the named device itself.
  const std::string& WritePath() const { return write_path_; }
  const std::string& FinalPath() const { return final_path_; }
  // Moves the finished recording to its name. False with one line in *error.
  bool Commit(std::string* error);
  // Removes the temporary file or folder (and the frames in it).
  void Abandon();

 private:
  std::string final_path_;  // without a trailing '/'
  std::string write_path_;
  bool folder_;
  bool in_place_ = false;   // a device or pipe: written where it is
  bool pending_ = false;    // something temporary exists
};

// "cannot write PATH: REASON" with the reason errno gives.
std::string write_error(const std::string& path, int error_number);
