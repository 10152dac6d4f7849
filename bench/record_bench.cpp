// Headless recordings of depthwalk on the complete graph of 100 vertices (6 148 frames, 102 s of
// animation at 60 a second): the built program run as a user runs it, to GIF, MP4 and PNG frames,
// and once without recording for the program's own share. Figures: wall time, how many times
// faster than real time, frames, and the size of what was written.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const std::string kProgram = LUMEQ_BINARY_DIR "/bin/depthwalk";
const std::string kInput = LUMEQ_SOURCE_DIR "/examples/graph-complete-100.txt";

// Runs the program with --headless (and --record target when not empty); its exit code.
int run_headless(const std::string& target) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(kInput.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (target.empty()) {
      execl(kProgram.c_str(), kProgram.c_str(), "--headless", static_cast<char*>(nullptr));
    } else {
      execl(kProgram.c_str(), kProgram.c_str(), "--headless", "--record", target.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::int64_t size_of(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::int64_t total = 0;
    for (const auto& e : fs::directory_iterator(path, ec)) total += static_cast<std::int64_t>(e.file_size(ec));
    return total;
  }
  return static_cast<std::int64_t>(fs::file_size(path, ec));
}

void Record(benchmark::State& state, const std::string& name) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/lumeq-record-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string target = name.empty() ? "" : dir + "/" + name;
  constexpr double kFrames = 6148;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/frames");
    const auto start = std::chrono::steady_clock::now();
    const int code = run_headless(target);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0) {
      state.SkipWithError(("depthwalk exited with " + std::to_string(code)).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    state.counters["faster_than_real_time"] = (kFrames / 60.0) / seconds;
    state.counters["frames_per_s"] = kFrames / seconds;
    if (!target.empty()) state.counters["MB"] = static_cast<double>(size_of(target)) / 1e6;
  }
  std::filesystem::remove_all(dir);
}

void BM_HeadlessRunNoRecording(benchmark::State& state) { Record(state, ""); }
void BM_HeadlessRecordGif(benchmark::State& state) { Record(state, "run.gif"); }
void BM_HeadlessRecordMp4(benchmark::State& state) { Record(state, "run.mp4"); }
void BM_HeadlessRecordWebm(benchmark::State& state) { Record(state, "run.webm"); }
void BM_HeadlessRecordPngFrames(benchmark::State& state) { Record(state, "frames/"); }

}  // namespace

BENCHMARK(BM_HeadlessRunNoRecording)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_HeadlessRecordGif)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_HeadlessRecordMp4)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_HeadlessRecordWebm)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_HeadlessRecordPngFrames)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
