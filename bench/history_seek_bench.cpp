// Seeking through a long history: a generated run of 100 000 frames in one view (a ring of
// vertices and edges, a marker moving from vertex to vertex, edges recoloured and a counter
// rewritten as it goes, frames that change a few hundred pixels as the programs' do), kept with
// a checkpoint every K frames for several K. For each K: the memory of the history and of its
// checkpoints, and the time of showing a frame chosen at random from the one shown before
// (the seek, until the host has the picture) and of one step back from there, median and
// worst over 2000 of each. The target: a seek within one refresh (16 ms), a step within 2 ms.
//
//   build/bin/history_seek_bench [--frames=N]
//
// The headless host never sleeps (its clock is virtual), so the figures are the history's work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/text.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"

namespace {

int frames_to_run = 100000;
constexpr int kSeeks = 2000;
constexpr int kVertices = 48;
constexpr int kLeg = 24;  // frames from one vertex to the next

struct Figures {
  std::int64_t frames = 0;
  std::size_t history_bytes = 0;
  std::size_t checkpoint_bytes = 0;
  int checkpoints = 0;
  double seek_median_ms = 0, seek_max_ms = 0;
  double step_median_ms = 0, step_max_ms = 0;
  double generate_s = 0;
};

double seconds_since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void median_and_max(std::vector<double>& ms, double* median, double* max) {
  std::sort(ms.begin(), ms.end());
  *median = ms.empty() ? 0 : ms[ms.size() / 2];
  *max = ms.empty() ? 0 : ms.back();
}

// The generated run: every kLeg frames the marker sets off to another vertex, an edge changes
// colour and the counter changes its text.
Figures run_with_checkpoints(int checkpoint_frames) {
  Figures figures;
  platform::headless::reset();
  init_run_control();
  run_control().paused = 0;
  run_control().step_requested = 0;
  run_control().frame_delay = 0;
  SetHistoryCheckpointFrames(checkpoint_frames);
  auto view = std::make_unique<View>();
  view->Open("seek", COORDS_FIXED, 0, 0);  // the default size of a view window
  platform::headless::run_pending();
  std::vector<double> xs, ys;
  for (int i = 0; i < kVertices; ++i) {
    xs.push_back(0.5 + 0.4 * std::sin(2 * M_PI * i / kVertices));
    ys.push_back(0.5 + 0.4 * std::cos(2 * M_PI * i / kVertices));
  }
  std::vector<Line*> edges;
  for (int i = 0; i < kVertices; ++i) {
    for (const int step : {1, 7, 17}) {
      const int j = (i + step) % kVertices;
      edges.push_back(new Line(view.get(), 1, xs[i], ys[i], xs[j] - xs[i], ys[j] - ys[i], "black", 0.0, 1.0, 0));
      edges.back()->Originate(0);
    }
  }
  for (int i = 0; i < kVertices; ++i) (new Circle(view.get(), 1, xs[i], ys[i], 0.02, "blue", 1.0))->Originate(0);
  Circle* marker = new Circle(view.get(), 1, xs[0], ys[0], 0.012, "red", 1.0);
  marker->Originate(0);
  Text* counter = new Text(view.get(), 1, 0.05, 0.95, "black", nullptr, "step 0", 0);
  counter->Originate(0);

  std::mt19937 random(27);
  int at = 0;
  const char* colors[] = {"red", "green", "orange", "black"};
  const auto began = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames_to_run; ++frame) {
    if (frame % kLeg == 0) {
      const int to = static_cast<int>(random() % kVertices);
      std::vector<double> dx(kLeg, (xs[to] - xs[at]) / kLeg), dy(kLeg, (ys[to] - ys[at]) / kLeg);
      Action move("MOVE", kLeg, dx.data(), dy.data());
      marker->Program(view->time, &move);
      at = to;
      Action recolor("COLOR", colors[random() % 4]);
      edges[random() % edges.size()]->Program(view->time, &recolor);
      const std::string text = "step " + std::to_string(frame / kLeg);
      Action alter("ALTER", text.c_str());
      counter->Program(view->time, &alter);
    }
    view->time = view->Animate(view->time, 1);
  }
  platform::headless::run_pending();
  figures.generate_s = seconds_since(began);
  FrameHistory* history = view->GetHistory();
  figures.frames = history->KeptFrames();
  figures.history_bytes = history->Bytes();
  figures.checkpoint_bytes = history->CheckpointBytes();
  figures.checkpoints = history->Checkpoints();

  std::vector<double> seeks, steps;
  std::uniform_int_distribution<std::int64_t> pick(history->OldestFrame(), history->NewestFrame());
  for (int i = 0; i < kSeeks; ++i) {
    const std::int64_t target = pick(random);
    auto t0 = std::chrono::steady_clock::now();
    history->ShowFrame(target);
    platform::headless::run_pending();  // the host has the picture
    seeks.push_back(seconds_since(t0) * 1000.0);
    t0 = std::chrono::steady_clock::now();
    history->StepBack();
    platform::headless::run_pending();
    steps.push_back(seconds_since(t0) * 1000.0);
  }
  median_and_max(seeks, &figures.seek_median_ms, &figures.seek_max_ms);
  median_and_max(steps, &figures.step_median_ms, &figures.step_max_ms);
  view.reset();
  platform::headless::reset();
  return figures;
}

void BM_Seek(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  Figures figures;
  for (auto _ : state) {
    figures = run_with_checkpoints(k);
    state.SetIterationTime(figures.seek_median_ms / 1000.0);
  }
  SetHistoryCheckpointFrames(HISTORY_CHECKPOINT_FRAMES);
  state.counters["frames"] = static_cast<double>(figures.frames);
  state.counters["history_MB"] = static_cast<double>(figures.history_bytes) / (1 << 20);
  state.counters["checkpoints"] = figures.checkpoints;
  state.counters["checkpoint_MB"] = static_cast<double>(figures.checkpoint_bytes) / (1 << 20);
  state.counters["seek_med_ms"] = figures.seek_median_ms;
  state.counters["seek_max_ms"] = figures.seek_max_ms;
  state.counters["step_med_ms"] = figures.step_median_ms;
  state.counters["step_max_ms"] = figures.step_max_ms;
  state.counters["generate_s"] = figures.generate_s;
}
// K of a billion: no checkpoint but the first picture.
BENCHMARK(BM_Seek)
    ->ArgName("K")
    ->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(1000000000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("history_seek_bench options of its own:\n"
                  "  --frames=N  the length of the generated run, in frames (default %d)\n"
                  "The benchmark library's options follow.\n\n",
                  frames_to_run);
    }
    if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      frames_to_run = std::max(1, std::atoi(argv[i] + 9));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
