// A folder of the test binary's own under the temporary directory, made on first use; the test
// removes it when it is done.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace scratch_folder {

// TEMPDIR/lumeq-STEM-PID: a death test's forked child gets the parent's folder.
inline const std::string& path(const char* stem) {
  static const std::string dir = [stem] {
    std::string d = testing::TempDir() + "lumeq-" + stem + "-" + std::to_string(getpid());
    mkdir(d.c_str(), 0777);
    return d;
  }();
  return dir;
}

}  // namespace scratch_folder
