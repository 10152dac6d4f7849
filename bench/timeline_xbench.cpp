// What the timeline costs a live animation on a real display: depthwalk on the complete graph of
// 100 vertices at Fast on a private Xvfb, once without the timeline and once with --timeline,
// each frame's present timed as the view hands it to the display. At Fast every frame should
// reach the screen one refresh after the one before; a frame that comes a refresh or more
// late is a frame lost. For each run: frames, refreshes from the first frame to the last, frames
// lost (the refreshes a present missed), the longest gap between two frames, and the process's
// CPU time per frame.
//
//   build/bin/timeline_xbench [--graph=FILE]   (starts its own Xvfb; a run takes about 100 s)
//
// A program's driver never returns, so each run happens in a forked child that sends its
// figures back through a pipe and ends with _Exit as soon as the driver reaches its "WAIT" loop.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/child_pipe.h"
#include "framework/core/frame_observers.h"
#include "framework/core/view.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "framework/shell/startup.h"
#include "platform/host/host.h"
#include "programs/depthwalk/depth_first.h"
#include "programs/graph/graph_animator.h"
#include "tests/support/xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string graph = "graph-complete-100.txt";

struct RunFigures {
  std::int64_t frames = 0;
  std::int64_t refreshes = 0;  // whole refreshes from the first frame's present to the last's
  std::int64_t lost = 0;       // refreshes in which a frame should have come and none did
  double longest_gap_ms = 0;
  double cpu_us_per_frame = 0;
  double refresh_us = 0;
};

// --- In the child -------------------------------------------------------------------------------

struct Meter : FrameObserver {
  int out_fd = -1;
  std::vector<Clock::time_point> presents;
  void FramePresented(View& view, std::span<const platform::PixelRect>, const platform::Surface&) override {
    if (view.PresentingFrame() != NOT_A_FRAME) presents.push_back(Clock::now());
  }
} meter;

[[noreturn]] void finish_run() {
  RunFigures f;
  f.refresh_us = platform::host().refresh_interval_us();
  f.frames = static_cast<std::int64_t>(meter.presents.size());
  for (std::size_t i = 1; i < meter.presents.size(); ++i) {
    const double gap_us = std::chrono::duration<double, std::micro>(meter.presents[i] - meter.presents[i - 1]).count();
    f.longest_gap_ms = std::max(f.longest_gap_ms, gap_us / 1000.0);
    // A gap of k refreshes (to the nearest) is k - 1 refreshes without a new frame.
    const std::int64_t refreshes = std::max<std::int64_t>(1, std::llround(gap_us / f.refresh_us));
    f.refreshes += refreshes;
    f.lost += refreshes - 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu_us = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  f.cpu_us_per_frame = f.frames > 0 ? cpu_us / static_cast<double>(f.frames) : 0;
  std::_Exit(write_all(meter.out_fd, &f, sizeof f) ? 0 : 3);
}

// depthwalk's own animator, which ends the run when the driver starts its "WAIT" loop.
class MeteredAnimator : public GraphAnimator {
 public:
  int HandleAlgoEvt() override {
    if (std::strcmp(eventName, "WAIT") == 0) finish_run();
    return GraphAnimator::HandleAlgoEvt();
  }
};

[[noreturn]] void run_child(bool timeline, int out_fd) {
  const std::string path = graph.find('/') != std::string::npos ? graph : std::string(LUMEQ_SOURCE_DIR) + "/examples/" + graph;
  const int in_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_fd < 0) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    std::_Exit(2);
  }
  meter.out_fd = out_fd;
  meter.presents.reserve(1 << 16);
  AddFrameObserver(&meter);
  console_set_input_fd(in_fd);
  std::vector<char*> argv = {const_cast<char*>("depthwalk"), const_cast<char*>("--start")};
  if (timeline) argv.push_back(const_cast<char*>("--timeline"));
  argv.push_back(nullptr);
  run_startup(static_cast<int>(argv.size()) - 1, argv.data());
  std::_Exit(4);  // program_main never returns
}

// --- In the parent ------------------------------------------------------------------------------

xvfb::Server& server() {
  static xvfb::Server the_server(1280, 1024);
  return the_server;
}

std::string run_once(bool timeline, RunFigures& figures) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return std::string("fork: ") + std::strerror(errno);
  if (pid == 0) {
    close(fds[0]);
    run_child(timeline, fds[1]);
  }
  close(fds[1]);
  const bool got = read_all(fds[0], &figures, sizeof figures);
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the run ended with status " + std::to_string(status);
  if (!got) return "the run sent no figures";
  return {};
}

void BM_LiveFrames(benchmark::State& state) {
  if (!server().started()) {
    state.SkipWithError(server().error().c_str());
    return;
  }
  server().use_in_this_process();
  const bool timeline = state.range(0) != 0;
  RunFigures f;
  for (auto _ : state) {
    const std::string error = run_once(timeline, f);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(f.refreshes) * f.refresh_us / 1e6);
  }
  state.counters["frames"] = static_cast<double>(f.frames);
  state.counters["refreshes"] = static_cast<double>(f.refreshes);
  state.counters["lost"] = static_cast<double>(f.lost);
  state.counters["longest_gap_ms"] = f.longest_gap_ms;
  state.counters["cpu_us_per_frame"] = f.cpu_us_per_frame;
}
BENCHMARK(BM_LiveFrames)->ArgName("timeline")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int program_main(int, char**) {
  control_set_speed(100);
  control_resume();
  static MeteredAnimator animator;
  run_depth_first(animator);
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--graph=", 8) == 0) graph = argv[i] + 8;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
