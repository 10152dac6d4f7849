/*
 * Judges a finished recording from its bytes and from what ffprobe can decode, and watches a
 * folder for a recording still being written. The checks on a container's own bytes come before
 * the frame count, so the message names the missing part rather than a failed decode. The verdict
 * is text, and an empty string means the recording is whole. The wait for first bytes finds its
 * files by the same name test that lists what a recording left behind.
 */
#include "tests/e2e/support/recorded_file.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {
namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int probed_frames(const std::string& path) {
  const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                              "stream=nb_read_frames -of default=noprint_wrappers=1:nokey=1 '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  // A printed line is not enough: ffprobe must also exit with 0 for its count to stand.
  if (!got || status != 0) return -1;
  return std::atoi(line);
}

std::vector<std::string> mp4_boxes(const std::string& path) {
  const std::string b = bytes_of(path);
  std::vector<std::string> boxes;
  std::size_t at = 0;
  // Each box starts with a big-endian size, which counts the header, and a four-letter type. A
  // 24-byte box at 0 puts the next one at 24.
  while (at + 8 <= b.size()) {
    std::uint64_t size = (std::uint64_t{static_cast<unsigned char>(b[at])} << 24) |
                         (std::uint64_t{static_cast<unsigned char>(b[at + 1])} << 16) |
                         (std::uint64_t{static_cast<unsigned char>(b[at + 2])} << 8) |
                         std::uint64_t{static_cast<unsigned char>(b[at + 3])};
    boxes.push_back(b.substr(at + 4, 4));
    // Size 1 means that the real size is the 64-bit number after the type.
    if (size == 1 && at + 16 <= b.size()) {
      size = 0;
      for (int i = 0; i < 8; ++i) size = (size << 8) | static_cast<unsigned char>(b[at + 8 + i]);
    }
    // A size below the 8-byte header, 0 included, ends the walk, since 0 would keep it at the same
    // box forever.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

std::string unfinished(const std::string& path) {
  namespace fs = std::filesystem;
  if (ends_with(path, "/")) {
    if (!fs::is_directory(path)) return "no folder " + path;
    if (!fs::exists(path + "000001.png")) return "no 000001.png in " + path;
    return "";
  }
  if (!fs::is_regular_file(path)) return "no file " + path;
  const std::string b = bytes_of(path);
  if (ends_with(path, ".gif") && (b.empty() || b.back() != ';')) return path + " has no trailer";
  if (ends_with(path, ".mp4")) {
    const std::vector<std::string> boxes = mp4_boxes(path);
    // The count of boxes stands for "not found", so a file without an mdat passes the order test
    // below.
    std::size_t moov = boxes.size(), mdat = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i] == "moov" && moov == boxes.size()) moov = i;
      if (boxes[i] == "mdat" && mdat == boxes.size()) mdat = i;
    }
    if (moov == boxes.size()) return path + " has no moov box";
    if (mdat < moov) return path + " has its moov after its mdat";
  }
  if (ends_with(path, ".webm") && b.find("\x1C\x53\xBB\x6B") == std::string::npos) return path + " has no cues";
  const int frames = probed_frames(path);
  if (frames < 1) return "ffprobe reads no frame of " + path + " (" + std::to_string(frames) + ")";
  return "";
}

bool wait_for_first_bytes(const std::string& folder, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& name : partial_names(folder)) {
      const std::string path = folder + "/" + name;
      std::error_code ec;
      if (std::filesystem::is_directory(path, ec) ? std::filesystem::exists(path + "/000001.png", ec)
                                                  : std::filesystem::file_size(path, ec) > 0) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::vector<std::string> partial_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no names instead of throwing, and a
  // polling caller just tries again.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.find(".partial") != std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace e2e
