// Writing the event trace: lines built per event and written in large pieces, to a file that
// gets its name only once it is complete, whether the program quits, returns, or is interrupted.
#include "framework/events/event_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr std::size_t kWriteSize = 1 << 16;

struct TraceFile {
  std::string final_path;  // where it goes: the name given, or the file a link there names
  std::string shown_path;  // the name given, for messages
  std::string write_path;  // a name of its own beside final_path, or final_path when in place
  bool to_stdout = false;
  bool in_place = false;   // a device or a pipe: written where it is
  bool finished = false;
  int fd = -1;
  int error_number = 0;    // the first write that failed, 0 while none has
  std::string pending;     // whole lines not written yet
  bool last_was_wait = false;
  std::string line;        // the line being built, kept for its capacity
};

TraceFile* trace = nullptr;

// Writes all of data, or remembers why it could not (and writes nothing more after that).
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

void write_pending(TraceFile& t) {
  write_all(t, t.pending.data(), t.pending.size());
  t.pending.clear();
}

void emit(TraceFile& t) {
  t.line.push_back('\n');
  if (t.to_stdout) {
    std::fwrite(t.line.data(), 1, t.line.size(), stdout);
    std::fflush(stdout);
    return;
  }
  t.pending += t.line;
  if (t.pending.size() >= kWriteSize) write_pending(t);
}

// The exit step, also taken on SIGINT, SIGTERM and SIGHUP: what is left written, the file
// closed and put in place; or, when it could not be written, removed, with one line.
int finish_trace(int code) {
  if (trace == nullptr || trace->finished) return code;
  TraceFile& t = *trace;
  t.finished = true;
  if (t.to_stdout) {
    std::fflush(stdout);
    return code;
  }
  write_pending(t);
  if (::close(t.fd) != 0 && t.error_number == 0) t.error_number = errno;
  t.fd = -1;
  if (!t.in_place && t.error_number == 0 && ::rename(t.write_path.c_str(), t.final_path.c_str()) != 0) {
    t.error_number = errno;
  }
  if (t.error_number == 0) return code;
  if (!t.in_place) ::unlink(t.write_path.c_str());
  program_error_line("cannot write the trace to " + t.shown_path + ": " + std::strerror(t.error_number));
  return code == 0 ? 2 : code;
}

// For an end that runs no exit steps (exit called directly): the trace is put in place all the
// same.
void finish_trace_at_exit() { finish_trace(0); }

// ---- The lines ---------------------------------------------------------------------------------

void append_int(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

bool open_target(TraceFile& t, std::string* error) {
  const auto fail = [&](const std::string& why) {
    *error = "cannot write the trace to " + t.shown_path + ": " + why;
    return false;
  };
  struct stat st {};
  // Through a link (even one to a file not made yet): the file it names gets the trace, and the
  // link stays.
  for (int hops = 0; hops < 40 && ::lstat(t.final_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
    char target[4096];
    const ssize_t n = ::readlink(t.final_path.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    const std::string named(target, static_cast<std::size_t>(n));
    const std::size_t slash = t.final_path.rfind('/');
    t.final_path = named[0] == '/' || slash == std::string::npos ? named : t.final_path.substr(0, slash + 1) + named;
  }
  const bool exists = ::stat(t.final_path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail("it is a folder");
  t.in_place = exists && !S_ISREG(st.st_mode);
  if (t.in_place) {
    t.write_path = t.final_path;
    t.fd = ::open(t.write_path.c_str(), O_WRONLY | O_CLOEXEC);
    return t.fd >= 0 || fail(std::strerror(errno));
  }
  // A partial name of its own: two runs tracing to the same name never write into one file.
  for (int serial = 0; t.fd < 0; ++serial) {
    t.write_path = t.final_path + ".partial-" + std::to_string(::getpid()) + (serial > 0 ? "-" + std::to_string(serial) : "");
    t.fd = ::open(t.write_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (t.fd < 0 && (errno != EEXIST || serial >= 100)) return fail(std::strerror(errno));
  }
  return true;
}

}  // namespace

bool start_event_trace(const std::string& path, std::string* error) {
  auto* t = new TraceFile;  // lives to the end of the process, which finishes it
  t->final_path = path;
  t->shown_path = path;
  t->to_stdout = path == "-";
  if (!t->to_stdout && !open_target(*t, error)) {
    delete t;
    return false;
  }
  trace = t;
  add_exit_step(finish_trace);
  std::atexit(finish_trace_at_exit);
  // A trace on standard output is written line by line already; a file must be put in place.
  if (!t->to_stdout) finish_on_termination_signals();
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
