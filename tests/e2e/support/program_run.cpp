// Running the built programs on the tests' X server: process start with redirected streams, exit
// and CPU readings from /proc, window geometry through xdotool, and settled screenshots.
#include "tests/e2e/support/program_run.h"
#include "tests/support/picture_difference.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

// Starts a program as a child process with its outputs sent to temporary files, then observes it
// from outside until it ends. The constructor forks and redirects, wait_exit polls for the end and
// records it once, and the destructor kills whatever still runs and removes the output files. The
// recorded end is shared state: running and the destructor rely on it, so a process is reaped only
// once. The screenshot helpers work apart from any run, on windows of the one shared server, and
// repeat until a condition holds or a deadline passes.
extern char** environ;

namespace e2e {
namespace {

// The monotonic clock keeps deadlines right even when the system time is set during a test.
long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// mkstemp creates the file as well as naming it, which matters because the child later opens its
// output files without O_CREAT. Returns "" if no file could be made.
std::string temp_path(const char* stem) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/" + stem + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return "";
  close(fd);
  return name.data();
}

// Fields of /proc/PID/stat after the command name (which may hold blanks), from field 3 on.
std::vector<std::string> stat_fields(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // The name stands in parentheses and may itself contain one, so the last ')' is the one that
  // ends it.
  const std::size_t close_paren = stat.rfind(')');
  std::vector<std::string> fields;
  if (close_paren == std::string::npos) return fields;
  std::istringstream rest(stat.substr(close_paren + 1));
  std::string f;
  while (rest >> f) fields.push_back(f);
  return fields;
}

}  // namespace

xvfb::Server& server() {
  // Constructed on the first call and then shared by every caller in this test process.
  static xvfb::Server the_server(1280, 1024);
  return the_server;
}

bool have_display_tools() {
  return xvfb::have_program("Xvfb") && xvfb::have_program("xdotool") &&
         (xvfb::have_program("import") || (xvfb::have_program("xwd") && xvfb::have_program("convert")));
}

std::string binary(const char* name) { return std::string(LUMEQ_BINARY_DIR) + "/bin/" + name; }

// The file stays after the run; removing it is left to the caller.
std::string write_temp_file(const std::string& bytes) {
  const std::string path = temp_path("lumeq-e2e-input");
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::optional<Geometry> window_geometry(xvfb::XWindowId window, const xvfb::Server& on) {
  // "Window N\n  Position: X,Y (screen: 0)\n  Geometry: WxH\n"
  const xvfb::RunResult r = on.run({"xdotool", "getwindowgeometry", std::to_string(window)});
  if (r.status != 0) return std::nullopt;
  Geometry g;
  const std::size_t at = r.out.find("Position:");
  const std::size_t size = r.out.find("Geometry:");
  if (at == std::string::npos || size == std::string::npos) return std::nullopt;
  if (std::sscanf(r.out.c_str() + at, "Position: %d,%d", &g.x, &g.y) != 2) return std::nullopt;
  if (std::sscanf(r.out.c_str() + size, "Geometry: %dx%d", &g.width, &g.height) != 2) return std::nullopt;
  return g;
}

ProgramRun::ProgramRun(const std::string& program_path, const std::string& input_path)
    : ProgramRun(program_path, input_path, RunSettings{}) {}

ProgramRun::ProgramRun(const std::string& program_path, const std::string& input_path,
                       const std::vector<std::string>& args, bool display, const xvfb::Server& on)
    : ProgramRun(program_path, input_path,
                 RunSettings{args, display ? std::optional<std::string>(on.display()) : std::nullopt,
                             StandardStreams::Files}) {}

ProgramRun::ProgramRun(const std::string& program_path, const std::string& input_path, const RunSettings& settings) {
  out_path_ = temp_path("lumeq-e2e-out");
  err_path_ = temp_path("lumeq-e2e-err");
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // The inherited DISPLAY is dropped, so a run without a display gets none at all instead of the
    // one the tests were started with.
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  // No value means no display, an empty string means the shared server, and other text is used as
  // the display's name.
  if (settings.display) env.push_back("DISPLAY=" + (settings.display->empty() ? server().display() : *settings.display));
  std::vector<char*> env_ptrs;
  // These pointers refer into the strings of env, so env must not change between here and execve.
  for (std::string& s : env) env_ptrs.push_back(s.data());
  env_ptrs.push_back(nullptr);
  std::vector<std::string> words{program_path};
  words.insert(words.end(), settings.args.begin(), settings.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Taken before the fork, so that the child can tell whether its parent is still the same
  // process.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // A test binary that dies must not leave its programs behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; the changed parent
    // id reveals that.
    if (getppid() != parent) _exit(127);
    const int in = open(input_path.empty() ? "/dev/null" : input_path.c_str(), O_RDONLY);
    const int out = open(out_path_.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(err_path_.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    int nobody[2];
    switch (settings.streams) {
      case StandardStreams::Files: break;
      case StandardStreams::InputClosed: close(STDIN_FILENO); break;
      case StandardStreams::OutputsClosed:
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        break;
      case StandardStreams::OutputsToNobody:
        if (pipe(nobody) != 0) _exit(127);
        // With the only read end closed, a write to the pipe raises SIGPIPE, or fails with EPIPE
        // where that signal is ignored.
        close(nobody[0]);
        dup2(nobody[1], STDOUT_FILENO);
        dup2(nobody[1], STDERR_FILENO);
        close(nobody[1]);
        break;
    }
    // Only the three standard descriptors cross into the program, as from a launcher.
    for (const int fd : {in, out, err}) {
      // The originals are spare once copied by dup2; the test spares one that already has a
      // standard number.
      if (fd > STDERR_FILENO) close(fd);
    }
    execve(argv[0], argv.data(), env_ptrs.data());
    // Reached only if execve fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // A failed fork leaves -1 here. The pid_ > 0 checks then keep the destructor from calling
  // kill(-1), which would signal every process it may.
  pid_ = pid;
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    int status = 0;
    // Waiting after the kill leaves no zombie; an interrupted wait is repeated.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (!out_path_.empty()) unlink(out_path_.c_str());
  if (!err_path_.empty()) unlink(err_path_.c_str());
}

// Gives the exit code, or -1 if the program was ended by a signal or never started, and no value
// if it still runs at the deadline. The status is checked at least once, even with a timeout of 0,
// and later calls return the recorded result.
std::optional<int> ProgramRun::wait_exit(int timeout_ms) {
  if (pid_ <= 0) return -1;
  const long deadline = now_ms() + timeout_ms;
  while (!ended_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      end_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      break;
    }
    if (done < 0 && errno != EINTR) return -1;
    if (now_ms() >= deadline) return std::nullopt;
    // Polling no descriptors is simply a sleep of 10 milliseconds.
    poll(nullptr, 0, 10);
  }
  return exit_code_;
}

bool ProgramRun::running() { return pid_ > 0 && !wait_exit(0).has_value(); }

long ProgramRun::cpu_ticks() const {
  const std::vector<std::string> f = stat_fields(pid_);
  // utime and stime are fields 14 and 15; f starts at field 3.
  if (f.size() < 13) return -1;
  // Field 14 is at index 14 - 3 = 11. The sum is in clock ticks, not milliseconds.
  return std::atol(f[11].c_str()) + std::atol(f[12].c_str());
}

std::string ProgramRun::descriptor_target(int fd) const {
  char target[4096];
  const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target);
  // readlink writes no terminating zero, so the length comes from n. A descriptor that is not open
  // gives "".
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

long ProgramRun::peak_memory_kib() const {
  std::istringstream status(read_file("/proc/" + std::to_string(pid_) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    // VmHWM is the peak resident size: "VmHWM: 5120 kB" gives 5120, as atol skips the blanks and
    // stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

std::string ProgramRun::out() const { return read_file(out_path_); }
std::string ProgramRun::err() const { return read_file(err_path_); }

// Takes at least one shot, and a failed screenshot only leads to another try. The deadline is
// checked between shots, so the call can last longer by the time one shot and its check take.
std::optional<platform::Surface> shoot_until(xvfb::XWindowId window,
                                             const std::function<bool(const platform::Surface&)>& done,
                                             int timeout_ms) {
  const long deadline = now_ms() + timeout_ms;
  for (;;) {
    std::optional<platform::Surface> shot = server().screenshot(window);
    if (shot && done(*shot)) return shot;
    if (now_ms() >= deadline) return std::nullopt;
    poll(nullptr, 0, 30);
  }
}

std::optional<platform::Surface> settled_shot(xvfb::XWindowId window, int timeout_ms) {
  std::optional<platform::Surface> previous;
  return shoot_until(
      window,
      [&](const platform::Surface& shot) {
        // The first shot has nothing to match, so settling takes at least two shots, the last two
        // being the same.
        const bool same = previous && picture::same(*previous, shot);
        previous = shot;
        return same;
      },
      timeout_ms);
}

std::string keep_shot(const platform::Surface& shot, const std::string& name) {
  const std::string path = std::string(LUMEQ_BINARY_DIR) + "/e2e-" + name + ".ppm";
  std::ofstream out(path, std::ios::binary);
  // The header of a binary PPM picture, followed by three bytes per pixel, row by row from the
  // top.
  out << "P6\n" << shot.width() << " " << shot.height() << "\n255\n";
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const platform::ColorValue c = shot.pixel(x, y);
      const char rgb[3] = {static_cast<char>(platform::red_of(c)), static_cast<char>(platform::green_of(c)),
                           static_cast<char>(platform::blue_of(c))};
      out.write(rgb, 3);
    }
  }
  return path;
}

}  // namespace e2e
