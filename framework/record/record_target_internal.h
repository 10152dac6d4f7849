// Where a recording goes: a file written under a name of its own beside the target, created
// exclusively, and renamed over the target at the end, so that no file looks complete before it
// is and two programs recording to one name never write into each other's file; or, for a
// device or a pipe (which cannot be renamed over), the named file itself. A symbolic link is
// followed: its target is what is written.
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
  // written fails before the recording starts. A pipe is opened here, without waiting for its
  // reader: until one comes, waiting(FILE) is called (once) and the look is made again every
  // 20 ms, a noted termination signal acted on between looks. False with one line in *error.
  bool Prepare(std::string* error, void (*waiting)(const std::string& path) = nullptr);
  // What the writer opens: the temporary name, or the named device or pipe itself (as named).
  const std::string& WritePath() const { return write_path_; }
  // Where the recording ends up: the name given, or the target of the link it names.
  const std::string& FinalPath() const { return final_path_; }
  // Whether the writer may seek back (a file) or not (a pipe, a device).
  bool Seekable() const { return !in_place_; }
  // Moves the finished recording to its name. False with one line in *error; a folder of frames
  // that cannot be put in place (another recording took the name first) is kept where it is, and
  // the line says where.
  bool Commit(std::string* error);
  // Removes the temporary file or folder (and the frames in it).
  void Abandon();

 private:
  std::string given_path_;  // as named, without a trailing '/': what the lines say
  std::string final_path_;  // the same with links followed
  std::string write_path_;
  bool folder_;
  bool in_place_ = false;   // a device or pipe: written where it is
  bool pending_ = false;    // something temporary exists
  int held_fd_ = -1;        // a pipe kept open from Prepare on, so its reader stays
};

// "cannot write PATH: REASON" with the reason errno gives.
std::string write_error(const std::string& path, int error_number);
