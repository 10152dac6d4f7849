// Taking lines from a descriptor without blocking: poll with a zero timeout, read what is there.
#include "platform/process/line_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  std::size_t read_this_call = 0;
  for (;;) {
    // Only what arrived since the last search can hold a new line break.
    const std::size_t newline = buffer_.find('\n', scanned_ > read_pos_ ? scanned_ : read_pos_);
    if (newline != std::string::npos) {
      line->assign(buffer_, read_pos_, newline - read_pos_ < kMaxLine ? newline - read_pos_ : kMaxLine);
      read_pos_ = newline + 1;
      scanned_ = read_pos_;
      // Drop what was taken once it is a good part of the buffer, so a long input stays cheap.
      if (read_pos_ > 4096 && read_pos_ * 2 > buffer_.size()) {
        buffer_.erase(0, read_pos_);
        read_pos_ = 0;
        scanned_ = 0;
      }
      return Status::Line;
    }
    if (buffer_.size() - read_pos_ > kMaxLine) {
      buffer_.resize(read_pos_ + kMaxLine);
      dropping_ = true;
    }
    scanned_ = buffer_.size();
    if (ended_) {
      if (read_pos_ < buffer_.size()) {
        line->assign(buffer_, read_pos_, kMaxLine);
        read_pos_ = buffer_.size();
        scanned_ = read_pos_;
        return Status::Line;
      }
      return Status::End;
    }
    if (read_this_call >= kReadPerCall) return Status::Pending;

    pollfd request{fd_, POLLIN, 0};
    const int ready = ::poll(&request, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (request.revents & POLLNVAL) != 0) {
      ended_ = true;  // an unusable descriptor is an input that has ended
      continue;
    }
    if (ready == 0) return Status::Pending;

    char chunk[64 * 1024];
    const ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count > 0) {
      const std::size_t size = static_cast<std::size_t>(count);
      read_this_call += size;
      std::size_t keep_from = 0;
      if (dropping_) {
        // The kept part of the line is complete; what follows its break is read as usual.
        const void* found = std::memchr(chunk, '\n', size);
        if (found == nullptr) continue;
        keep_from = static_cast<std::size_t>(static_cast<const char*>(found) - chunk);
        dropping_ = false;
      }
      buffer_.append(chunk + keep_from, size - keep_from);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      ended_ = true;
    } else {
      return Status::Pending;
    }
  }
}

void LineSource::wait_for_input(int timeout_ms) {
  if (ended_ || fd_ < 0 || timeout_ms <= 0) return;
  if (buffer_.find('\n', read_pos_) != std::string::npos) return;
  pollfd request{fd_, POLLIN, 0};
  // An interrupted or failed wait only ends the wait early; the next read tells what happened.
  (void)::poll(&request, 1, timeout_ms);
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace platform
