// Temporary names of their own, their rename at the end, and their removal when a recording
// fails.
#include "framework/record/record_target_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/process/termination_signals.h"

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

// The path with every symbolic link at its end followed (a link to a link too), a relative
// target read from the link's folder; the path itself when it is no link. A loop stops after
// as many steps as the system allows and gives what it reached.
std::string followed(std::string path) {
  for (int step = 0; step < 40; ++step) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) return path;
    target[length] = '\0';
    if (target[0] == '/') {
      path = target;
    } else {
      const std::size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
  }
  return path;
}

// A name beside final_path that no other recording uses: FINAL.partial-PID-N, made by `make`
// (an exclusive create or a mkdir), trying the next N while the name is taken. -1 with errno set
// when it cannot be made; else what make gave.
template <typename Make>
int make_own(const std::string& final_path, std::string* made, Make make) {
  static int serial = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    *made = final_path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    const int result = make(*made);
    if (result >= 0 || errno != EEXIST) return result;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string write_error(const std::string& path, int error_number) {
  return "cannot write " + path + ": " + std::strerror(error_number);
}

RecordTarget::RecordTarget(std::string final_path, bool folder) : given_path_(std::move(final_path)), folder_(folder) {
  while (given_path_.size() > 1 && given_path_.back() == '/') given_path_.pop_back();
  final_path_ = followed(given_path_);
}

RecordTarget::~RecordTarget() {
  Abandon();
  if (held_fd_ >= 0) close(held_fd_);
}

bool RecordTarget::Prepare(std::string* error, void (*waiting)(const std::string& path)) {
  struct stat st {};
  const bool exists = stat(final_path_.c_str(), &st) == 0;
  if (folder_) {
    if (exists && !S_ISDIR(st.st_mode)) {
      *error = "cannot record frames to " + given_path_ + "/: it is not a folder";
      return false;
    }
    if (exists && entries_in(final_path_) != 0) {
      *error = "cannot record frames to " + given_path_ + "/: the folder is not empty";
      return false;
    }
    if (make_own(final_path_, &write_path_, [](const std::string& name) { return mkdir(name.c_str(), 0777); }) != 0) {
      *error = write_error(given_path_ + "/", errno);
      return false;
    }
    pending_ = true;
    return true;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    *error = "cannot record to " + given_path_ + ": it is a folder";
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    in_place_ = true;
    write_path_ = given_path_;
    // Without waiting: a pipe with no reader refuses at once (ENXIO), and is tried again.
    bool said = false;
    for (;;) {
      held_fd_ = open(write_path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (held_fd_ >= 0 || errno != ENXIO) break;
      if (!said && waiting != nullptr) waiting(given_path_);
      said = true;
      // Ctrl+C still ends a program that waits here.
      platform::act_on_termination_signal();
      usleep(20 * 1000);
    }
    if (held_fd_ < 0) {
      *error = write_error(given_path_, errno);
      return false;
    }
    // The writer's own writes wait for the reader, as writes to a pipe do.
    fcntl(held_fd_, F_SETFL, fcntl(held_fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
  }
  const int fd = make_own(final_path_, &write_path_, [](const std::string& name) {
    return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  });
  if (fd < 0) {
    *error = write_error(given_path_, errno);
    return false;
  }
  close(fd);
  pending_ = true;
  return true;
}

bool RecordTarget::Commit(std::string* error) {
  if (in_place_ || !pending_) return true;
  if (folder_) {
    // An empty folder of that name is replaced; one that holds frames now (another recording's,
    // which came first) is left as it is, and so are ours.
    if (rename(write_path_.c_str(), final_path_.c_str()) != 0) {
      const int reason = errno;
      if (reason == ENOTEMPTY || reason == EEXIST) {
        pending_ = false;
        *error = "cannot put the frames in place as " + given_path_ + "/: the folder is not empty (the frames are in " +
                 write_path_ + "/)";
      } else {
        *error = "cannot put the recording in place as " + given_path_ + "/: " + std::strerror(reason);
      }
      return false;
    }
    pending_ = false;
    return true;
  }
  if (rename(write_path_.c_str(), final_path_.c_str()) != 0) {
    *error = "cannot put the recording in place as " + given_path_ + ": " + std::strerror(errno);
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
