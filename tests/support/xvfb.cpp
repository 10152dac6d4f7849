// The private X server for tests: process handling for Xvfb and the X tools, and PPM reading.
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace xvfb {
namespace {

// The monotonic clock is used because the deadlines below must not move when the wall clock is
// set. 2 s and 500000000 ns give 2500.
std::int64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// The environment for a child: ours, with DISPLAY replaced.
std::vector<std::string> child_environment(const std::string& display) {
  // An inherited DISPLAY is dropped even when display is empty, so such a child has none at all
  // and cannot reach the desktop the tests were started from.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

// The result points into the given strings, so they must outlive it and stay unchanged until exec.
// The closing null is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Reads what is ready on fd into out; false at end of file or error.
bool drain(int fd, std::string& out) {
  // One read per call: after poll has reported the descriptor ready this does not block, while a
  // second read might. An interrupted read counts as still open, so the caller just polls again.
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// Waits without a time limit and retries only when a signal interrupts it; on any other failure
// status keeps the value the caller gave it.
void wait_quietly(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

std::string hex(XWindowId window) {
  std::ostringstream s;
  s << "0x" << std::hex << window;
  return s.str();
}

// xdotool's --name takes an extended regular expression: quote the title so it matches itself.
std::string anchored_literal(const std::string& text) {
  // "a.b" becomes "^a\.b$", which matches neither "axb" nor a longer title containing "a.b".
  std::string out = "^";
  for (const char c : text) {
    if (std::strchr(".[]{}()\\*+?|^$", c) != nullptr) out += '\\';
    out += c;
  }
  return out + "$";
}

}  // namespace

bool have_program(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry means the current directory, as it does when exec searches.
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

RunResult run(const std::string& display, const std::vector<std::string>& argv, int timeout_ms) {
  RunResult result;
  if (argv.empty()) return result;
  // Arguments and environment are built before the fork, so the child has nothing to allocate: in
  // a threaded process another thread may have held the heap's lock at that moment.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = child_environment(display);
  std::vector<char*> arg_ptrs = pointers(args);
  std::vector<char*> env_ptrs = pointers(env);
  int out_pipe[2], err_pipe[2];
  // Close-on-exec keeps these descriptors out of the program being run. The copies dup2 makes do
  // not carry the flag, so its standard output and error stay open.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    execvpe(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    // _exit leaves the parent's exit handlers and buffered output alone in the child; 127 is the
    // shell's status for a command not found.
    _exit(127);
  }
  // The parent must give up its write ends, or the reads would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
  }
  const std::int64_t deadline = now_ms() + timeout_ms;
  bool out_open = true, err_open = true, killed = false;
  // Both pipes are read in the same loop: a child blocked on a full error pipe would never finish
  // its output if that were read to the end first.
  while (out_open || err_open) {
    // poll ignores an entry with a negative descriptor, so a finished stream no longer wakes it.
    // Filling the array afresh leaves revents at zero after an interrupted poll.
    pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0}, {err_open ? err_pipe[0] : -1, POLLIN, 0}};
    const std::int64_t left = deadline - now_ms();
    if (left <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    // A hang-up also leads to a read, since output may still be waiting in the pipe; the read that
    // returns nothing is what closes the stream.
    if (out_open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) out_open = drain(out_pipe[0], result.out);
    if (err_open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) err_open = drain(err_pipe[0], result.err);
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  wait_quietly(pid, &status);
  // A run that hit the deadline gives -1 even if the child managed to exit by itself just before
  // the kill; so does death by a signal.
  result.status = (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  return result;
}

// Returns without waiting, so the caller has to reap the process, for which finish serves. A
// program that cannot be executed still yields a pid and shows up later as exit status 127; -1
// means empty arguments or a failed fork.
pid_t start(const std::string& display, const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<std::string> args = argv;
  std::vector<std::string> env = child_environment(display);
  std::vector<char*> arg_ptrs = pointers(args);
  std::vector<char*> env_ptrs = pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    execvpe(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
    _exit(127);
  }
  return pid;
}

// Looks every 5 ms without blocking. The status is checked before the deadline, so a timeout of 0
// still collects a process that has already ended; one still running is killed and reaped, giving
// -1.
int finish(pid_t pid, int timeout_ms) {
  if (pid <= 0) return -1;
  const std::int64_t deadline = now_ms() + timeout_ms;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    if (now_ms() >= deadline) {
      kill(pid, SIGKILL);
      wait_quietly(pid, &status);
      return -1;
    }
    poll(nullptr, 0, 5);
  }
}

// pid_ and display_ are set only at the very end, once the server has named its display; each
// earlier return leaves the reason in error_.
Server::Server(int width, int height, Reset reset, const std::string& auth_file) {
  if (!have_program("Xvfb")) {
    error_ = "Xvfb is not installed";
    return;
  }
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // With -displayfd the server picks a free display number and writes it to the pipe, so test
  // programs running side by side do not compete for one.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                    std::to_string(width) + "x" + std::to_string(height) + "x24",
                                    "-nolisten", "tcp"};
  // By default an X server resets itself when its last client disconnects; -noreset keeps its
  // state between clients.
  if (reset == Reset::Never) args.push_back("-noreset");
  if (!auth_file.empty()) args.insert(args.end(), {"-auth", auth_file});
  std::vector<char*> arg_ptrs = pointers(args);
  const pid_t pid = fork();
  if (pid == 0) {
    // The server must not outlive a test binary that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server is told this descriptor by number, so it has to survive exec; the read end still
    // closes there.
    fcntl(ready[1], F_SETFD, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    execvp(arg_ptrs[0], arg_ptrs.data());
    _exit(127);
  }
  // Without this close, a server that dies early would not bring end of file, and the loop below
  // would wait its full ten seconds.
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    error_ = std::string("fork: ") + std::strerror(errno);
    return;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  const std::int64_t deadline = now_ms() + 10000;
  bool open_fd = true;
  while (open_fd && number.find('\n') == std::string::npos) {
    const std::int64_t left = deadline - now_ms();
    if (left <= 0) break;
    pollfd fd = {ready[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (fd.revents & (POLLIN | POLLHUP | POLLERR)) open_fd = drain(ready[0], number);
  }
  close(ready[0]);
  const std::size_t end = number.find('\n');
  // Covers a timeout, an early death and an empty line. The child is killed and reaped here
  // because stop() acts only on pid_, which has not been set.
  if (end == std::string::npos || end == 0) {
    kill(pid, SIGKILL);
    int status = 0;
    wait_quietly(pid, &status);
    error_ = "Xvfb did not report a display";
    return;
  }
  pid_ = pid;
  // "99\n" becomes ":99".
  display_ = ":" + number.substr(0, end);
}

Server::~Server() { stop(); }

// Resetting pid_ makes a second call do nothing, so the destructor may follow an explicit stop
// without signalling a process id that could since have been reused.
void Server::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  wait_quietly(pid_, &status);
  pid_ = -1;
}

void Server::use_in_this_process() const { setenv("DISPLAY", display_.c_str(), 1); }

// Window 0 stands for the root window. When import is installed its result is final: a failure
// there does not fall back to xwd and convert.
std::optional<platform::Surface> Server::screenshot(XWindowId window) const {
  const std::string target = window == 0 ? std::string("root") : hex(window);
  if (have_program("import")) {
    const RunResult r = run({"import", "-silent", "-window", target, "-depth", "8", "ppm:-"});
    if (r.status == 0) return parse_ppm(r.out);
    return std::nullopt;
  }
  if (!have_program("xwd") || !have_program("convert")) return std::nullopt;
  char path[] = "/tmp/lumeq-xwd-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  // mkstemp is needed only to claim a unique name; xwd opens the file again by its path, and it is
  // unlinked whether or not the capture worked.
  close(fd);
  std::optional<platform::Surface> shot;
  const std::vector<std::string> which =
      window == 0 ? std::vector<std::string>{"-root"} : std::vector<std::string>{"-id", target};
  std::vector<std::string> xwd = {"xwd", "-silent", "-out", path};
  xwd.insert(xwd.end(), which.begin(), which.end());
  if (run(xwd).status == 0) {
    const RunResult r = run({"convert", std::string("xwd:") + path, "-depth", "8", "ppm:-"});
    if (r.status == 0) shot = parse_ppm(r.out);
  }
  unlink(path);
  return shot;
}

std::optional<XWindowId> Server::find_window(const std::string& title, int timeout_ms) const {
  return find_window_matching(anchored_literal(title), timeout_ms);
}

// Searches at least once, even with a timeout of 0, and takes the first id printed when several
// windows match. The deadline is checked only between searches, so a search under way is not cut
// short by it.
std::optional<XWindowId> Server::find_window_matching(const std::string& regex, int timeout_ms) const {
  const std::int64_t deadline = now_ms() + timeout_ms;
  for (;;) {
    const RunResult r = run({"xdotool", "search", "--onlyvisible", "--name", regex});
    if (r.status == 0) {
      std::istringstream ids(r.out);
      unsigned long id = 0;
      if (ids >> id) return id;
    }
    if (now_ms() >= deadline) return std::nullopt;
    // Another process's window may not be mapped yet: look again shortly.
    poll(nullptr, 0, 20);
  }
}

// With -f xdotool reports the window that really holds the focus instead of looking for a suitable
// parent. 0 means the query failed or printed no number.
XWindowId Server::focused_window() const {
  const RunResult r = run({"xdotool", "getwindowfocus", "-f"});
  if (r.status != 0) return 0;
  std::istringstream ids(r.out);
  unsigned long id = 0;
  return (ids >> id) ? id : 0;
}

bool Server::click(int x, int y, int button) const {
  return run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
              std::to_string(button)}).status == 0;
}

// Coordinates count from the window's own corner, whereas click counts from the screen's.
bool Server::click_in(XWindowId window, int x, int y, int button) const {
  return run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
              std::to_string(y), "click", std::to_string(button)}).status == 0;
}

bool Server::type(const std::string& utf8_text) const {
  // The "--" ends the options, so text beginning with a dash is typed and not taken as a flag.
  return run({"xdotool", "type", "--delay", "1", "--", utf8_text}).status == 0;
}

// Returns while the keys are still being sent, so a test can act during the typing; the pid can be
// handed to finish.
pid_t Server::start_typing(const std::string& utf8_text, int delay_ms) const {
  return start({"xdotool", "type", "--delay", std::to_string(delay_ms), "--", utf8_text});
}

bool Server::key(const std::string& key_name) const {
  return run({"xdotool", "key", "--", key_name}).status == 0;
}

bool Server::resize(XWindowId window, int width, int height) const {
  return run({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
              std::to_string(height)}).status == 0;
}

std::optional<platform::Surface> parse_ppm(const std::string& data) {
  std::size_t at = 0;
  // The next whitespace-separated number of the header, skipping comments.
  auto number = [&](long* out) {
    // Loops because a comment may be followed by more blanks or another comment before the number.
    for (;;) {
      while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
      if (at < data.size() && data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
        continue;
      }
      break;
    }
    long v = 0;
    const std::size_t start = at;
    // Digits stop once v reaches 1000000, so v never exceeds 9999999 and cannot overflow however
    // long the run of digits.
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])) && v < 1000000) {
      v = v * 10 + (data[at] - '0');
      ++at;
    }
    *out = v;
    // False when no digit was found, which makes the whole parse fail.
    return at > start;
  };
  if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return std::nullopt;
  at = 2;
  long width = 0, height = 0, maxval = 0;
  if (!number(&width) || !number(&height) || !number(&maxval)) return std::nullopt;
  // The sides are limited before they are multiplied below. Only the two maxvals that fill one or
  // two whole bytes are accepted, so samples need no scaling.
  if (width <= 0 || height <= 0 || width > platform::kMaxSurfaceSide || height > platform::kMaxSurfaceSide ||
      (maxval != 255 && maxval != 65535)) {
    return std::nullopt;
  }
  ++at;  // the single whitespace byte before the samples
  const std::size_t sample = maxval == 255 ? 1 : 2;
  // A 2 by 2 picture with maxval 65535 needs 2 * 2 * 3 * 2 = 24 bytes.
  const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 * sample;
  // The first test guards the subtraction: when the header ends the data, at has just stepped past
  // the end and the unsigned difference would wrap to a huge value. Bytes after the samples are
  // ignored.
  if (data.size() < at || data.size() - at < need) return std::nullopt;
  platform::Surface s(static_cast<int>(width), static_cast<int>(height));
  // A surface that did not take the requested width is refused before any row is written.
  if (s.width() != width) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  for (int y = 0; y < s.height(); ++y) {
    platform::ColorValue* row = s.row(y);
    for (int x = 0; x < s.width(); ++x) {
      // 16-bit samples: the high byte comes first.
      const int r = p[0], g = p[sample], b = p[2 * sample];
      row[x] = platform::rgb(r, g, b);
      p += 3 * sample;
    }
  }
  return s;
}

}  // namespace xvfb
