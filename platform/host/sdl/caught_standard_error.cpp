// Standard error sent to a file in memory around one call, and read back.
#include "platform/host/sdl/caught_standard_error.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace platform::sdl {

std::string with_standard_error_caught(const std::function<void()>& attempt) {
  const int caught = memfd_create("lumeq-standard-error", MFD_CLOEXEC);
  if (caught < 0) {
    attempt();
    return "";
  }
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);  // -1 when standard error is closed: it is closed again after
  dup2(caught, STDERR_FILENO);
  attempt();
  std::fflush(stderr);
  if (kept >= 0) {
    dup2(kept, STDERR_FILENO);
    close(kept);
  } else {
    close(STDERR_FILENO);
  }
  std::string text;
  char buffer[4096];
  for (off_t at = 0; text.size() < 65536;) {
    const ssize_t got = pread(caught, buffer, sizeof buffer, at);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  close(caught);
  return text;
}

}  // namespace platform::sdl
