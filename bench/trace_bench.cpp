// Traces of depthwalk on the complete graph of 100 vertices (10 312 lines, 6 148 frames), the
// built program run headless as a user runs it: the run from its input alone, the same run
// writing its trace to a file and to standard output, and the replay of that trace in place of
// the driver. Figures: wall time per run, and the CPU time the program itself used (less
// sensitive to a busy machine); compare the medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kProgram = LUMEQ_BINARY_DIR "/bin/depthwalk";
const std::string kInput = LUMEQ_SOURCE_DIR "/examples/graph-complete-100.txt";

std::string scratch() {
  static const std::string dir = [] {
    const std::string d = std::filesystem::temp_directory_path().string() + "/lumeq-trace-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

struct Ran {
  int code = -1;
  double cpu_seconds = 0;
};

// Runs depthwalk --headless with the extra arguments, standard input from input ("" for
// /dev/null) and standard output to /dev/null.
Ran run_headless(const std::vector<std::string>& extra, const std::string& input) {
  std::vector<std::string> args = {kProgram, "--headless"};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kProgram.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  Ran r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return r;
}

void Run(benchmark::State& state, const std::vector<std::string>& extra, const std::string& input) {
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Ran r = run_headless(extra, input);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.code != 0) {
      state.SkipWithError(("depthwalk exited with " + std::to_string(r.code)).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    cpu += r.cpu_seconds;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// depthwalk's own trace of the run, written once.
const std::string& own_trace() {
  static const std::string path = [] {
    const std::string p = scratch() + "/own.jsonl";
    run_headless({"--trace", p}, kInput);
    return p;
  }();
  return path;
}

void BM_RunFromInput(benchmark::State& state) { Run(state, {}, kInput); }
void BM_RunFromInputTracedToFile(benchmark::State& state) { Run(state, {"--trace", scratch() + "/run.jsonl"}, kInput); }
void BM_RunFromInputTracedToStdout(benchmark::State& state) { Run(state, {"--trace", "-"}, kInput); }
void BM_ReplayOfItsOwnTrace(benchmark::State& state) { Run(state, {"--replay", own_trace()}, ""); }

}  // namespace

BENCHMARK(BM_RunFromInput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunFromInputTracedToFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunFromInputTracedToStdout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayOfItsOwnTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  // The four runs mixed, so that a machine busy for a while slows them alike (a later
  // --benchmark_enable_random_interleaving=false on the command line still wins).
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch());
  return 0;
}
