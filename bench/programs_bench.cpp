// Whole runs of timequery and depthwalk on the headless host: frames, wall time, frames per
// second and the CPU time of one frame, from the typed example file to the endless "WAIT" loop.
// depthwalk's input is the complete graph of 100 vertices unless --graph=FILE (or the variable
// LUMEQ_BENCH_GRAPH) names another, as a path or a file under examples/. Built with Cairo, each
// frame is also drawn in full by a plain Cairo renderer (bench/cairo_scene.h) in a run of its
// own, so that the table compares the two on the same frames and neither renderer's frames are
// slowed by the other's filling the caches in between: our figures come from a run without
// Cairo, Cairo's from a second run of the same frames that draws each with Cairo as well.
// LUMEQ_BENCH_DUMP=FILE writes each timed frame's CPU time in nanoseconds, one a line in frame
// order, from the last run, so that the slow frames can be found by where they fall in the run.
// With --benchmark_filter=Review: what the view's history of shown frames holds at the end of
// the depthwalk run on the complete graph, and the time of stepping back and forward through
// all of it one frame at a time.
//
// A program's driver never returns, so each run happens in a forked child that sends its figures
// back through a pipe and ends with _Exit as soon as the "WAIT" loop goes idle. The headless
// host never sleeps (its clock is virtual), so the figures are the programs' own work.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/events/algo_animator.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "framework/shell/startup.h"
#include "platform/host/headless/headless_host.h"
#include "programs/depthwalk/depth_first.h"
#include "programs/graph/graph_animator.h"
#include "programs/timequery/query_animator.h"
#include "programs/timequery/time_query.h"
#if defined(LUMEQ_HAVE_CAIRO)
#include "bench/cairo_scene.h"
#include "bench/child_pipe.h"
#endif

namespace {

enum class Program { TimeQuery, DepthWalk };

struct Runner {
  std::string name;
  Program program;
  std::string example;  // a path, or a file under examples/
  bool review = false;  // at the end, step back through the whole history and forward again
};

const Runner kTimeQuery{"timequery seed 30414", Program::TimeQuery, "timequery-seed-30414.txt"};
Runner depth_walk{"depthwalk complete 100", Program::DepthWalk, "graph-complete-100.txt"};
const Runner kDepthWalkReview{"depthwalk complete 100", Program::DepthWalk, "graph-complete-100.txt", true};

std::int64_t now_ns(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// --- In the child: the run itself --------------------------------------------------------------

// What the child sends back, followed by `timed` frame times in nanoseconds.
struct RunHeader {
  std::int32_t frames = 0;      // the view's clock when the "WAIT" loop began
  std::int32_t timed = 0;       // frames with a CPU time
  std::int32_t compared = 0;    // frames with a Cairo time after the frame times
  std::int64_t wall_ns = 0;     // start-up to the "WAIT" loop
  std::int64_t animate_ns = 0;  // first frame to the "WAIT" loop
  // With review: the history's memory and frames, then the steps' times in nanoseconds.
  std::int64_t history_bytes = 0;
  std::int32_t history_frames = 0;
  std::int64_t back_median_ns = 0, back_max_ns = 0;
  std::int64_t forward_median_ns = 0, forward_max_ns = 0;
};

struct FrameMeter {
  const Runner* runner = nullptr;
  AlgoAnimator* animator = nullptr;
  View* view = nullptr;
  int out_fd = -1;
  std::int64_t run_start = 0;      // wall clock
  std::int64_t first_frame = -1;   // wall clock at the end of the first frame
  std::int64_t last_cpu = -1;      // CPU clock at the end of the previous frame
  bool with_cairo = false;         // the run for Cairo's figures: each frame drawn with it too
  std::vector<std::int64_t> frame_ns;
  std::vector<std::int64_t> cairo_ns;  // the same frames drawn in full with Cairo
#if defined(LUMEQ_HAVE_CAIRO)
  cairo_scene::Renderer cairo;
#endif
};

FrameMeter meter;

void on_frame(View* view, int frame, void*);

bool armed(const View& view) {
  for (const TimerCallback* c = view.callbacks; c != nullptr; c = c->next) {
    if (c->function == on_frame) return true;
  }
  return false;
}

// Runs after each frame the view shows. A frame's CPU time is the time since the previous
// frame ended: the frame's own drawing plus whatever the driver and the animator did to ask for
// it. The first frame only starts the clock, since what came before it (start-up, typing the
// input) is no frame.
void on_frame(View* view, int frame, void*) {
  std::int64_t cpu = now_ns(CLOCK_PROCESS_CPUTIME_ID);
  if (meter.last_cpu >= 0) meter.frame_ns.push_back(cpu - meter.last_cpu);
  else meter.first_frame = now_ns(CLOCK_MONOTONIC);
#if defined(LUMEQ_HAVE_CAIRO)
  // Only in the run for Cairo's figures, whose own frame times are not used.
  if (meter.with_cairo && view->shown && view->pixmap != nullptr) {
    meter.cairo.draw(*view);
    const std::int64_t after = now_ns(CLOCK_PROCESS_CPUTIME_ID);
    meter.cairo_ns.push_back(after - cpu);
    cpu = after;
  }
#endif
  meter.last_cpu = cpu;
  view->AddTimerCallback(frame + 1, on_frame, nullptr);
}

// Each step's wall time, one frame at a time: back to the oldest frame kept, then forward to the
// live one. A step changes the picture the window holds; the host shows it at the next present,
// which is the host's cost and not the history's.
void time_review(RunHeader& header) {
  FrameHistory* history = meter.view->GetHistory();
  if (history == nullptr) return;
  header.history_bytes = static_cast<std::int64_t>(history->Bytes());
  header.history_frames = history->KeptFrames();
  std::vector<std::int64_t> back, forward;
  for (;;) {
    const std::int64_t start = now_ns(CLOCK_MONOTONIC);
    if (!history->StepBack()) break;
    back.push_back(now_ns(CLOCK_MONOTONIC) - start);
  }
  for (;;) {
    const std::int64_t start = now_ns(CLOCK_MONOTONIC);
    if (!history->StepForward()) break;
    forward.push_back(now_ns(CLOCK_MONOTONIC) - start);
  }
  auto median_and_max = [](std::vector<std::int64_t> v, std::int64_t* median, std::int64_t* max) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    *median = v[v.size() / 2];
    *max = v.back();
  };
  median_and_max(back, &header.back_median_ns, &header.back_max_ns);
  median_and_max(forward, &header.forward_median_ns, &header.forward_max_ns);
}

[[noreturn]] void finish_run() {
  const std::int64_t end = now_ns(CLOCK_MONOTONIC);
  RunHeader header;
  if (meter.runner->review) time_review(header);
  header.frames = meter.view->time;
  header.timed = static_cast<std::int32_t>(meter.frame_ns.size());
  header.compared = static_cast<std::int32_t>(meter.cairo_ns.size());
  header.wall_ns = end - meter.run_start;
  header.animate_ns = meter.first_frame >= 0 ? end - meter.first_frame : 0;
  if (const char* dump = std::getenv("LUMEQ_BENCH_DUMP")) {
    if (FILE* f = std::fopen(dump, "w")) {
      for (const std::int64_t ns : meter.frame_ns) std::fprintf(f, "%lld\n", static_cast<long long>(ns));
      std::fclose(f);
    }
  }
  const bool sent = write_all(meter.out_fd, &header, sizeof header) &&
                    write_all(meter.out_fd, meter.frame_ns.data(),
                              meter.frame_ns.size() * sizeof(std::int64_t)) &&
                    write_all(meter.out_fd, meter.cairo_ns.data(), meter.cairo_ns.size() * sizeof(std::int64_t));
  std::_Exit(sent ? 0 : 3);
}

// Every peek that finds nothing comes here: the headless host has no input of its own, so this
// happens within every frame. Open drops a view's timer callbacks, so the meter is put back
// whenever the open view has lost it; the first idle moment of the "WAIT" loop ends the run.
void on_idle() {
  if (meter.view == nullptr) return;
  if (std::strcmp(meter.animator->eventName, "WAIT") == 0) finish_run();
  if (meter.view->open != 0 && meter.view->inCallback == 0 && !armed(*meter.view)) {
    meter.view->AddTimerCallback(meter.view->time, on_frame, nullptr);
  }
}

}  // namespace

// Start-up calls this with run control set up; the run goes through without a click.
int program_main(int, char**) {
  control_resume();
  if (meter.runner->program == Program::TimeQuery) {
    static QueryAnimator animator;
    meter.animator = &animator;
    meter.view = &animator.view;
    run_time_queries(animator);
  }
  static GraphAnimator animator;
  meter.animator = &animator;
  meter.view = &animator.view;
  run_depth_first(animator);
}

namespace {

[[noreturn]] void run_child(const Runner& runner, bool with_cairo, int out_fd) {
  const std::string path =
      runner.example.find('/') != std::string::npos ? runner.example : std::string(LUMEQ_SOURCE_DIR) + "/examples/" + runner.example;
  const int in_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_fd < 0) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    std::_Exit(2);
  }
  meter.runner = &runner;
  meter.with_cairo = with_cairo;
  meter.out_fd = out_fd;
  meter.frame_ns.reserve(1 << 16);
  meter.cairo_ns.reserve(1 << 16);
  meter.run_start = now_ns(CLOCK_MONOTONIC);
  console_set_input_fd(in_fd);
  platform::headless::set_idle_hook(on_idle);
  run_startup(0, nullptr);
  std::_Exit(4);  // program_main never returns
}

// --- In the parent: one run per iteration, figures pooled over the iterations -----------------

struct RunFigures {
  RunHeader header;
  std::vector<std::int64_t> frame_ns;
  std::vector<std::int64_t> cairo_ns;
};

// One whole run in a child; an empty string on success, else what went wrong.
std::string run_in_child(const Runner& runner, bool with_cairo, RunFigures& figures) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  std::fflush(nullptr);  // the child must not write the parent's buffered output again
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::string("fork: ") + std::strerror(errno);
  }
  if (pid == 0) {
    close(fds[0]);
    run_child(runner, with_cairo, fds[1]);
  }
  close(fds[1]);
  bool ok = read_all(fds[0], &figures.header, sizeof figures.header) && figures.header.timed >= 0;
  if (ok) {
    figures.frame_ns.resize(static_cast<std::size_t>(figures.header.timed));
    ok = read_all(fds[0], figures.frame_ns.data(), figures.frame_ns.size() * sizeof(std::int64_t));
  }
  if (ok && figures.header.compared > 0) {
    figures.cairo_ns.resize(static_cast<std::size_t>(figures.header.compared));
    ok = read_all(fds[0], figures.cairo_ns.data(), figures.cairo_ns.size() * sizeof(std::int64_t));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the run ended with status " + std::to_string(status);
  }
  if (!ok) return "the run sent no figures";
  return {};
}

// Our figures from a run of ours alone; with Cairo, its figures from a second run of the same
// frames (a run for the history's figures needs none).
std::string run_once(const Runner& runner, RunFigures& figures) {
  std::string error = run_in_child(runner, false, figures);
#if defined(LUMEQ_HAVE_CAIRO)
  if (error.empty() && !runner.review) {
    RunFigures with_cairo;
    error = run_in_child(runner, true, with_cairo);
    if (error.empty() && with_cairo.header.frames != figures.header.frames) {
      error = "the run with Cairo showed another number of frames";
    }
    figures.header.compared = with_cairo.header.compared;
    figures.cairo_ns = std::move(with_cairo.cairo_ns);
  }
#endif
  return error;
}

double percentile_us(std::vector<std::int64_t> sorted_ns, double fraction) {
  if (sorted_ns.empty()) return 0.0;
  // Nearest rank: the smallest sample with at least this fraction of the samples at or below it.
  std::size_t rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted_ns.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, sorted_ns.size());
  return static_cast<double>(sorted_ns[rank - 1]) / 1000.0;
}

struct Summary {
  std::string name;
  int runs = 0;
  int frames = 0;
  int timed = 0;          // frames with a CPU time, in the last run
  double wall_ms = 0;     // median over the runs
  double fps = 0;         // frames over the median wall time
  double animate_fps = 0; // frames over the median time from the first frame on
  double median_us = 0;   // over every frame of every run
  double p99_us = 0;
  double cairo_median_us = 0;  // 0 without Cairo
  double cairo_p99_us = 0;
};

std::vector<Summary> summaries;

double median_of(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_WholeRun(benchmark::State& state, const Runner& runner) {
  std::vector<std::int64_t> pooled, pooled_cairo;
  std::vector<double> walls, animates;
  int frames = -1, timed = 0;
  for (auto _ : state) {
    RunFigures figures;
    const std::string error = run_once(runner, figures);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The programs are deterministic: every run must show the same number of frames.
    if (frames >= 0 && frames != figures.header.frames) {
      state.SkipWithError("runs differ in their frame counts");
      return;
    }
    frames = figures.header.frames;
    timed = figures.header.timed;
    const double wall_s = static_cast<double>(figures.header.wall_ns) / 1e9;
    state.SetIterationTime(wall_s);
    walls.push_back(wall_s * 1000.0);
    animates.push_back(static_cast<double>(figures.header.animate_ns) / 1e6);
    pooled.insert(pooled.end(), figures.frame_ns.begin(), figures.frame_ns.end());
    pooled_cairo.insert(pooled_cairo.end(), figures.cairo_ns.begin(), figures.cairo_ns.end());
  }
  std::sort(pooled.begin(), pooled.end());
  std::sort(pooled_cairo.begin(), pooled_cairo.end());
  Summary s;
  s.name = runner.name;
  s.runs = static_cast<int>(walls.size());
  s.frames = frames;
  s.timed = timed;
  s.wall_ms = median_of(walls);
  s.fps = s.wall_ms > 0 ? frames / (s.wall_ms / 1000.0) : 0.0;
  const double animate_ms = median_of(animates);
  s.animate_fps = animate_ms > 0 ? frames / (animate_ms / 1000.0) : 0.0;
  s.median_us = percentile_us(pooled, 0.5);
  s.p99_us = percentile_us(pooled, 0.99);
  s.cairo_median_us = percentile_us(pooled_cairo, 0.5);
  s.cairo_p99_us = percentile_us(pooled_cairo, 0.99);
  summaries.push_back(s);

  state.counters["frames"] = s.frames;
  state.counters["wall_ms"] = s.wall_ms;
  state.counters["fps"] = s.fps;
  state.counters["anim_fps"] = s.animate_fps;
  state.counters["frame_cpu_med_us"] = s.median_us;
  state.counters["frame_cpu_p99_us"] = s.p99_us;
  if (s.cairo_median_us > 0) {
    state.counters["cairo_med_us"] = s.cairo_median_us;
    state.counters["cairo_p99_us"] = s.cairo_p99_us;
  }
}

BENCHMARK_CAPTURE(BM_WholeRun, timequery_seed_30414, kTimeQuery)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_WholeRun, depthwalk, depth_walk)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The history of the whole depthwalk run on the complete graph: its memory, and stepping back
// and forward one frame (targets: 64 MB for its 6148 frames, 2 ms a step).
void BM_ReviewHistory(benchmark::State& state) {
  RunHeader last;
  for (auto _ : state) {
    RunFigures figures;
    const std::string error = run_once(kDepthWalkReview, figures);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    last = figures.header;
    state.SetIterationTime(static_cast<double>(figures.header.wall_ns) / 1e9);
  }
  state.counters["frames"] = last.frames;
  state.counters["kept_frames"] = last.history_frames;
  state.counters["history_MB"] = static_cast<double>(last.history_bytes) / (1 << 20);
  state.counters["back_med_us"] = static_cast<double>(last.back_median_ns) / 1000.0;
  state.counters["back_max_us"] = static_cast<double>(last.back_max_ns) / 1000.0;
  state.counters["fwd_med_us"] = static_cast<double>(last.forward_median_ns) / 1000.0;
  state.counters["fwd_max_us"] = static_cast<double>(last.forward_max_ns) / 1000.0;
}
BENCHMARK(BM_ReviewHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void print_table() {
  if (summaries.empty()) return;
  std::printf("\n%-28s %5s %7s %7s %10s %9s %10s %14s %14s\n", "whole run", "runs", "frames", "timed",
              "wall (ms)", "fps", "anim fps", "frame CPU med", "frame CPU p99");
  for (const Summary& s : summaries) {
    std::printf("%-28s %5d %7d %7d %10.1f %9.0f %10.0f %11.1f us %11.1f us\n", s.name.c_str(), s.runs,
                s.frames, s.timed, s.wall_ms, s.fps, s.animate_fps, s.median_us, s.p99_us);
    if (s.cairo_median_us > 0) {
      std::printf("%-28s %5s %7s %7s %10s %9s %10s %11.1f us %11.1f us   (Cairo / ours: median %.1fx, p99 %.2fx)\n",
                  "  the same frames in Cairo", "", "", "", "", "", "", s.cairo_median_us, s.cairo_p99_us,
                  s.median_us > 0 ? s.cairo_median_us / s.median_us : 0.0, s.p99_us > 0 ? s.cairo_p99_us / s.p99_us : 0.0);
    }
  }
  std::printf("(wall: start-up, typed input and animation; anim fps: from the first frame on;\n"
              " frame CPU: process CPU time from one frame's end to the next, over every run; Cairo:\n"
              " a full aliased redraw of the same frame's objects, in a run of its own)\n");
}

}  // namespace

namespace {

// --graph=FILE (taken out before the benchmark library reads the arguments), else
// LUMEQ_BENCH_GRAPH, names depthwalk's input.
void choose_graph(int* argc, char** argv) {
  std::string graph;
  if (const char* variable = std::getenv("LUMEQ_BENCH_GRAPH")) graph = variable;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--graph=", 8) == 0) graph = argv[i] + 8;
    else argv[kept++] = argv[i];
  }
  *argc = kept;
  if (graph.empty()) return;
  depth_walk.example = graph;
  const std::size_t slash = graph.find_last_of('/');
  depth_walk.name = "depthwalk " + graph.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("programs_bench options of its own:\n"
                  "  --graph=FILE  depthwalk's input, a path or a file under examples/ (default\n"
                  "                graph-complete-100.txt; the variable LUMEQ_BENCH_GRAPH does the same)\n"
                  "The variable LUMEQ_BENCH_DUMP=FILE writes each frame's CPU time (ns) of the last run\n"
                  "to FILE, one a line in frame order.\n"
                  "The benchmark library's options follow.\n\n");
    }
  }
  choose_graph(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
