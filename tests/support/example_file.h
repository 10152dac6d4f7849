// The text of one of the example input files kept under examples/ in the source tree.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace example_file {

// Empty when the file cannot be read; the run that types it in then fails on its own terms.
inline std::string read_example(const char* name) {
  std::ifstream in(std::string(LUMEQ_SOURCE_DIR) + "/examples/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace example_file
