// Temporary names, their rename at the end, and their removal when a recording fails.
#include "framework/record/record_target_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The folder's entries other than . and ..; -1 when it cannot be read.
int entries_in(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++count;
  }
  closedir(dir);
  return count;
}

void remove_folder(const std::string& folder) {
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
        unlink((folder + "/" + e->d_name).c_str());
      }
    }
    closedir(dir);
  }
  rmdir(folder.c_str());
}

}  // namespace

std::string write_error(const std::string& path, int error_number) {
  return "cannot write " + path + ": " + std::strerror(error_number);
}

RecordTarget::RecordTarget(std::string final_path, bool folder) : final_path_(std::move(final_path)), folder_(folder) {
  while (final_path_.size() > 1 && final_path_.back() == '/') final_path_.pop_back();
}

RecordTarget::~RecordTarget() { Abandon(); }

bool RecordTarget::Prepare(std::string* error) {
  struct stat st {};
  const bool exists = stat(final_path_.c_str(), &st) == 0;
  if (folder_) {
    if (exists && !S_ISDIR(st.st_mode)) {
      *error = "cannot record frames to " + final_path_ + "/: it is not a folder";
      return false;
    }
    if (exists && entries_in(final_path_) != 0) {
      *error = "cannot record frames to " + final_path_ + "/: the folder is not empty";
      return false;
    }
    write_path_ = final_path_ + ".partial";
    remove_folder(write_path_);  // what a run that did not finish left
    if (mkdir(write_path_.c_str(), 0777) != 0) {
      *error = write_error(write_path_ + "/", errno);
      return false;
    }
    pending_ = true;
    return true;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    *error = "cannot record to " + final_path_ + ": it is a folder";
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    in_place_ = true;
    write_path_ = final_path_;
  } else {
    write_path_ = final_path_ + ".partial";
  }
  if (in_place_) {
    // Not opened here: opening a pipe would wait for its reader.
    if (access(write_path_.c_str(), W_OK) != 0) {
      *error = write_error(final_path_, errno);
      return false;
    }
    return true;
  }
  // Made now, so that a place that cannot be written fails before the program starts.
  const int fd = open(write_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    *error = write_error(final_path_, errno);
    return false;
  }
  close(fd);
  pending_ = true;
  return true;
}

bool RecordTarget::Commit(std::string* error) {
  if (in_place_ || !pending_) return true;
  if (folder_) {
    // An empty folder of that name (checked at the start) is replaced.
    rmdir(final_path_.c_str());
  }
  if (rename(write_path_.c_str(), final_path_.c_str()) != 0) {
    *error = "cannot put the recording in place as " + final_path_ + ": " + std::strerror(errno);
    return false;
  }
  pending_ = false;
  return true;
}

void RecordTarget::Abandon() {
  if (!pending_) return;
  pending_ = false;
  if (folder_) {
    remove_folder(write_path_);
  } else {
    unlink(write_path_.c_str());
  }
}
