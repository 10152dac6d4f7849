// Writing the event trace: lines built per event, kept in a fixed buffer and written in large
// pieces, and a file that gets its name only once it is complete, whether the program quits,
// returns, or is interrupted.
#include "framework/events/event_trace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/core/frame_clock.h"
#include "framework/events/algo_animator.h"
#include "framework/events/json_text.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/exit_steps.h"

namespace {

// Who may touch the written part of the buffer and the file: the program's own writes and its
// finish hold it for a moment; a signal's finish takes it and keeps it. A signal can come on any
// thread, so it is an atomic; the program's thread blocks the two signals while it holds it, so
// that a finish never waits for the thread it interrupted.
enum Owner : int { kIdle, kProgram, kSignal, kFinished };

constexpr std::size_t kBufferSize = 1 << 16;

struct TraceFile {
  std::string program;
  std::string final_path;
  std::string write_path;    // final_path.partial, or final_path itself when written in place
  bool to_stdout = false;
  bool in_place = false;
  int fd = -1;
  int error_number = 0;      // the first write that failed, 0 while none has
  char buffer[kBufferSize];
  std::atomic<std::size_t> filled{0};  // complete lines only
  std::atomic<int> owner{kIdle};
  bool last_was_wait = false;
  std::string line;          // the line being built, kept for its capacity
};

TraceFile* trace = nullptr;

sigset_t finishing_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// Writes all of data, or remembers why it could not (and writes nothing more after that).
// Safe in a signal handler.
void write_all(TraceFile& t, const char* data, std::size_t size) {
  while (size > 0 && t.error_number == 0) {
    const ssize_t n = ::write(t.fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      t.error_number = errno;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The buffer, then extra, out to the file. The caller owns the file.
void write_out(TraceFile& t, const char* extra, std::size_t extra_size) {
  write_all(t, t.buffer, t.filled.load());
  t.filled.store(0);
  write_all(t, extra, extra_size);
}

// The last steps, safe in a signal handler: what is buffered, then the file closed and named.
// False when the trace could not be written or named (errno in error_number).
bool close_and_name(TraceFile& t) {
  write_out(t, nullptr, 0);
  if (::close(t.fd) != 0 && t.error_number == 0) t.error_number = errno;
  t.fd = -1;
  if (t.in_place) return t.error_number == 0;
  if (t.error_number != 0) {
    ::unlink(t.write_path.c_str());
    return false;
  }
  if (::rename(t.write_path.c_str(), t.final_path.c_str()) != 0) {
    t.error_number = errno;
    ::unlink(t.write_path.c_str());
    return false;
  }
  return true;
}

// Holding the file from the program's thread, with the finishing signals blocked meanwhile;
// false (holding nothing) once a signal's finish has taken it or the trace is finished.
class ProgramHold {
 public:
  explicit ProgramHold(TraceFile& t) : t_(t) {
    const sigset_t set = finishing_signals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
    int expected = kIdle;
    held_ = t_.owner.compare_exchange_strong(expected, kProgram);
  }
  ~ProgramHold() {
    if (held_ && t_.owner.load() == kProgram) t_.owner.store(kIdle);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  bool held() const { return held_; }

 private:
  TraceFile& t_;
  sigset_t previous_{};
  bool held_ = false;
};

void emit(TraceFile& t) {
  t.line.push_back('\n');
  if (t.to_stdout) {
    std::fwrite(t.line.data(), 1, t.line.size(), stdout);
    std::fflush(stdout);
    return;
  }
  const std::size_t filled = t.filled.load();
  if (filled + t.line.size() <= kBufferSize) {
    // Past the written part: a signal's finish reads only up to filled, so the line counts
    // once it is whole.
    std::memcpy(t.buffer + filled, t.line.data(), t.line.size());
    t.filled.store(filled + t.line.size());
    return;
  }
  ProgramHold hold(t);
  if (!hold.held()) return;
  write_out(t, t.line.data(), t.line.size());
}

int finish_trace(int code) {
  if (trace == nullptr) return code;
  TraceFile& t = *trace;
  if (t.to_stdout) {
    std::fflush(stdout);
    return code;
  }
  bool named = true;
  {
    ProgramHold hold(t);
    if (!hold.held()) return code;
    named = close_and_name(t);
    t.owner.store(kFinished);
  }
  if (named) return code;
  const std::string line = t.program + ": " +
                           (t.in_place ? "cannot write " : "cannot write the trace to ") + t.final_path + ": " +
                           std::strerror(t.error_number);
  standard_error_line(line.c_str());
  return code == 0 ? 2 : code;
}

void finish_trace_at_exit() { finish_trace(0); }

// ---- Finishing on a signal ---------------------------------------------------------------------

struct sigaction previous_int {};
struct sigaction previous_term {};

void finish_on_signal(int signal_number, siginfo_t* info, void* context) {
  if (trace != nullptr && !trace->to_stdout) {
    TraceFile& t = *trace;
    // The program's thread holds the file only for a write; wait for it to let go.
    for (;;) {
      int expected = kIdle;
      if (t.owner.compare_exchange_strong(expected, kSignal)) {
        close_and_name(t);
        t.owner.store(kFinished);
        break;
      }
      if (expected == kFinished || expected == kSignal) break;
    }
  }
  // Then whatever was there before: another handler, or the signal's own ending.
  const struct sigaction& previous = signal_number == SIGINT ? previous_int : previous_term;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
    return;
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Runs the trace's finish when SIGINT or SIGTERM ends the program, before what was installed
// for them already; a signal the program was started ignoring stays ignored.
void finish_on_signals() {
  struct sigaction action {};
  action.sa_sigaction = finish_on_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction& previous = signal_number == SIGINT ? previous_int : previous_term;
    if (sigaction(signal_number, nullptr, &previous) != 0) continue;
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

// ---- The lines ---------------------------------------------------------------------------------

void append_int(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

bool open_target(TraceFile& t, std::string* error) {
  struct stat st {};
  const bool exists = ::stat(t.final_path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    *error = "cannot write the trace to " + t.final_path + ": it is a folder";
    return false;
  }
  t.in_place = exists && !S_ISREG(st.st_mode);
  t.write_path = t.in_place ? t.final_path : t.final_path + ".partial";
  t.fd = ::open(t.write_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (t.fd < 0) {
    *error = "cannot write the trace to " + t.final_path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool start_event_trace(const std::string& path, const std::string& program, std::string* error) {
  auto* t = new TraceFile;  // lives to the end of the process: a signal may finish it any time
  t->program = program;
  t->final_path = path;
  t->to_stdout = path == "-";
  if (!t->to_stdout && !open_target(*t, error)) {
    delete t;
    return false;
  }
  trace = t;
  add_exit_step(finish_trace);
  std::atexit(finish_trace_at_exit);  // for an exit that runs no exit steps
  if (!t->to_stdout) finish_on_signals();
  return true;
}

bool event_trace_active() { return trace != nullptr; }

void trace_registration(const char* name, const char* signature) {
  if (trace == nullptr) return;
  TraceFile& t = *trace;
  t.last_was_wait = false;
  t.line.assign("{\"register\":");
  append_json_string(t.line, name);
  if (signature != nullptr && *signature != '\0') {
    t.line += ",\"signature\":";
    append_json_string(t.line, signature);
  }
  t.line.push_back('}');
  emit(t);
}

void trace_event(const AlgoAnimator& animator, const AlgoEvtDef& def) {
  if (trace == nullptr) return;
  TraceFile& t = *trace;
  const bool wait = std::strcmp(def.name, "WAIT") == 0;
  if (wait && t.last_was_wait) return;
  t.last_was_wait = wait;
  t.line.assign("{\"event\":");
  append_json_string(t.line, def.name);
  if (def.signature != nullptr && *def.signature != '\0') {
    t.line += ",\"values\":[";
    int ints = 0, doubles = 0, strings = 0;
    for (const char* letter = def.signature; *letter != '\0'; ++letter) {
      if (letter != def.signature) t.line.push_back(',');
      switch (*letter) {
        case 'd': append_int(t.line, animator.intParams[ints++]); break;
        case 'f': append_json_number(t.line, animator.doubleParams[doubles++]); break;
        default: {
          const char* text = animator.stringParams[strings++];
          if (text != nullptr) {
            append_json_string(t.line, text);
          } else {
            t.line += "null";
          }
        }
      }
    }
    t.line.push_back(']');
  }
  t.line += ",\"frame\":";
  append_int(t.line, frame_reached());
  t.line.push_back('}');
  emit(t);
}
