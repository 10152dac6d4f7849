// Standard input split into lines, from a text and from a descriptor, against a plain split of
// the same bytes: the same lines in the same order, each without its break and cut to the
// longest line kept, whatever the bytes (long lines, no final break, NUL bytes).
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process/line_source.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using platform::LineSource;

std::vector<std::string> expected_lines(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < input.size()) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(begin, std::min(end - begin, LineSource::kMaxLine)));
    begin = end + 1;
  }
  return lines;
}

std::vector<std::string> taken_lines(LineSource source) {
  std::vector<std::string> lines;
  std::string line;
  // A regular file is always ready, so Pending never lasts; the bound only stops a fault from
  // spinning for ever.
  for (int pending = 0; pending < 1000;) {
    const LineSource::Status status = source.next_line(&line);
    if (status == LineSource::Status::End) return lines;
    if (status == LineSource::Status::Pending) {
      ++pending;
      continue;
    }
    lines.push_back(line);
  }
  fuzz_check(false, "the input ends");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Pieces of the input, some of them repeated many times over into one long run without line
  // breaks, so lines longer than the longest kept, and lines that span reads, come up without
  // huge inputs and without the cost of a hundred thousand tiny lines.
  FuzzedDataProvider in(data, size);
  std::string input;
  const std::size_t most = 2 * LineSource::kMaxLine + 4096;
  while (in.remaining_bytes() > 0 && input.size() < most) {
    std::string piece = in.ConsumeRandomLengthString(32);
    if (!in.ConsumeBool()) {
      input += piece;
      continue;
    }
    for (char& ch : piece) {
      if (ch == '\n') ch = ' ';
    }
    const std::size_t repeats = in.ConsumeIntegralInRange<std::size_t>(1, 1 << 17);
    for (std::size_t i = 0; i < repeats && !piece.empty() && input.size() < most; ++i) input += piece;
  }
  const std::vector<std::string> expected = expected_lines(input);
  fuzz_check(taken_lines(LineSource::from_text(input)) == expected, "lines of a text");

  const int fd = memfd_create("line_source_fuzz", 0);
  fuzz_check(fd >= 0, "a memory file opens");
  for (std::size_t written = 0; written < input.size();) {
    const ssize_t n = write(fd, input.data() + written, input.size() - written);
    fuzz_check(n > 0, "the memory file takes the input");
    written += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  fuzz_check(taken_lines(LineSource::from_fd(fd)) == expected, "lines of a descriptor");
  close(fd);
  return 0;
}
