// Start-up: `depthwalk --help` beside startup_baseline, a program that links only the desktop
// stack every program needs (SDL2, FreeType, fontconfig, libpng) and prints one line. Each is
// started and waited for, in turn, many times; the minimum is the figure to compare (the median
// shows the noise). The video encoders are loaded only by a run that records a video, so
// --help should cost little more than the stack itself.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kBin = LUMEQ_BINARY_DIR "/bin/";

void run(const std::string& program, const char* argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  if (argument != nullptr) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

void Start(benchmark::State& state, const std::string& program, const char* argument) {
  for (auto _ : state) run(program, argument);
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK_CAPTURE(Start, baseline_stack, kBin + "startup_baseline", nullptr)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(15)
    ->ComputeStatistics("min", minimum)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Start, depthwalk_help, kBin + "depthwalk", "--help")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(15)
    ->ComputeStatistics("min", minimum)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
