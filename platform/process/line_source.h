// Lines of an input stream (standard input, any descriptor, or a text), taken without blocking.
#pragma once

#include <string>

namespace platform {

class LineSource {
 public:
  enum class Status {
    Line,     // a whole line was taken (its line break removed)
    Pending,  // no whole line has arrived yet; ask again later
    End,      // the input has ended and every line was taken
  };

  LineSource() = default;                    // an empty source: End at once
  static LineSource from_fd(int fd);         // the descriptor stays open and is not owned
  static LineSource from_text(std::string text);

  // Never waits: polls the descriptor with a zero timeout and reads only what has arrived, at
  // most kReadPerCall bytes a call, so an endless input cannot hold the caller. A last line
  // without a line break counts as a line when the input ends. Lines are cut to kMaxLine bytes;
  // the rest of a longer line is read and dropped, so memory stays bounded whatever the input.
  Status next_line(std::string* line);

  // Waits at most timeout_ms for more input to arrive on the descriptor (or for its end); returns
  // at once for a text, an ended source, or a line already taken in.
  void wait_for_input(int timeout_ms);

  static constexpr std::size_t kMaxLine = 64 * 1024;
  static constexpr std::size_t kReadPerCall = 1024 * 1024;

 private:
  int fd_ = -1;
  bool ended_ = true;
  bool dropping_ = false;  // the line being read reached kMaxLine: drop bytes up to its end
  std::string buffer_;
  std::size_t read_pos_ = 0;
  std::size_t scanned_ = 0;  // buffer_ before this holds no line break after read_pos_
};

// Whether the descriptor is a terminal (a person types there, so nothing is read from it).
bool is_terminal(int fd);

}  // namespace platform
