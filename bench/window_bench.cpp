// Window-system costs on the headless host: an idle peek, a posted message's round trip, and
// presenting damage (a small rectangle and a whole window).
#include <benchmark/benchmark.h>

#include "platform/host/headless/headless_host.h"
#include "platform/raster/raster.h"
#include "platform/window/window.h"

namespace {

namespace pw = platform;
namespace hl = platform::headless;

// The outer size passed to create_window is the client size plus the frame: a sizing border on
// both sides of each axis and one caption in height. A caller asking for 200 by 200 thus gets that
// much to draw in.
pw::Window* make_window(int client_width, int client_height) {
  pw::WindowClass c;
  c.name = "BenchWindow";
  c.procedure = pw::default_window_proc;
  pw::register_window_class(c);
  pw::Window* w = pw::create_window("BenchWindow", "bench", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE, 0, 0,
                                    client_width + 2 * pw::FRAME_SIZING_BORDER,
                                    client_height + 2 * pw::FRAME_SIZING_BORDER + pw::FRAME_CAPTION, nullptr, 0,
                                    nullptr);
  hl::run_pending();
  return w;
}

void BM_IdlePeek(benchmark::State& state) {
  // The library may call a benchmark function several times while it settles the iteration count,
  // and nothing here destroys the window, so each call resets the host before and after.
  hl::reset();
  make_window(200, 200);
  pw::Message m;
  for (auto _ : state) benchmark::DoNotOptimize(pw::peek_message(&m));
  hl::reset();
}
BENCHMARK(BM_IdlePeek);

void BM_PostPeekDispatch(benchmark::State& state) {
  hl::reset();
  pw::Window* w = make_window(200, 200);
  pw::Message m;
  for (auto _ : state) {
    // One post is paired with one peek, so the loop does not pile up messages.
    pw::post_message(w, pw::MSG_USER, 1, 2);
    pw::peek_message(&m);
    benchmark::DoNotOptimize(pw::dispatch_message(m));
  }
  hl::reset();
}
BENCHMARK(BM_PostPeekDispatch);

void BM_DrawAndPresent(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int window_side = static_cast<int>(state.range(1));
  hl::reset();
  pw::Window* w = make_window(window_side, window_side);
  // Fetched once outside the loop, so the timing covers only the fill and the peek.
  pw::DrawContext* dc = pw::get_dc(w);
  const pw::Brush brush{pw::BrushStyle::Solid, pw::rgb(1, 2, 3), {}};
  pw::Message m;
  for (auto _ : state) {
    pw::fill_rect(*dc, {0, 0, side, side}, brush);
    pw::peek_message(&m);
  }
  pw::release_dc(w, dc);
  hl::reset();
}
// The pairs are rectangle side, then window side: 10,000 pixels filled against 640,000, in the
// same 800 by 800 window.
BENCHMARK(BM_DrawAndPresent)->Args({100, 800})->Args({800, 800});

}  // namespace

BENCHMARK_MAIN();
