// Taking lines from a descriptor without blocking: poll with a zero timeout, read what is there.
#include "platform/window/stdin_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

LineSource LineSource::from_fd(int fd) {
  LineSource source;
  source.fd_ = fd;
  source.ended_ = fd < 0;
  return source;
}

LineSource LineSource::from_text(std::string text) {
  LineSource source;
  source.buffer_ = std::move(text);
  source.ended_ = true;
  return source;
}

LineSource::Status LineSource::next_line(std::string* line) {
  for (;;) {
    const std::size_t newline = buffer_.find('\n', read_pos_);
    if (newline != std::string::npos) {
      line->assign(buffer_, read_pos_, newline - read_pos_);
      read_pos_ = newline + 1;
      // Drop what was taken once it is a good part of the buffer, so a long input stays cheap.
      if (read_pos_ > 4096 && read_pos_ * 2 > buffer_.size()) {
        buffer_.erase(0, read_pos_);
        read_pos_ = 0;
      }
      return Status::Line;
    }
    if (ended_) {
      if (read_pos_ < buffer_.size()) {
        line->assign(buffer_, read_pos_, std::string::npos);
        read_pos_ = buffer_.size();
        return Status::Line;
      }
      return Status::End;
    }

    pollfd request{fd_, POLLIN, 0};
    const int ready = ::poll(&request, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (request.revents & POLLNVAL) != 0) {
      ended_ = true;  // an unusable descriptor is an input that has ended
      continue;
    }
    if (ready == 0) return Status::Pending;

    char chunk[4096];
    const ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      ended_ = true;
    } else {
      return Status::Pending;
    }
  }
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace platform
