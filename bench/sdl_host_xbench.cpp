// Figures for the SDL host on a private Xvfb: the cost of a present (a 100 x 100 dirty rectangle
// and a whole 800 x 800 window), the paced present rate, the CPU an idle program spinning in peek
// uses, and the time from a click reaching the X server to its message leaving peek.
// Run: build/bin/sdl_host_xbench (it starts its own Xvfb; needs Xvfb and xdotool).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/pixel_rows.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/window/window.h"
#include "platform/window/window_host_internal.h"
#include "tests/support/xvfb.h"

#ifdef LUMEQ_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

namespace pw = platform;
using Clock = std::chrono::steady_clock;

xvfb::Server& server() {
  static xvfb::Server the_server(1024, 1024);
  return the_server;
}

bool ready(benchmark::State& state) {
  if (!server().started()) {
    state.SkipWithError(server().error().c_str());
    return false;
  }
  return true;
}

// A bare host window with a back buffer of its own: the present cost without the window layer.
struct HostWindow {
  pw::HostWindowId id;
  pw::Surface pixels;
  HostWindow(int width, int height) : id(0), pixels(width, height) {
    id = pw::host().create_window("present bench", 0, 0, width, height, false);
    pw::host().show_window(id, true);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.set_pixel(x, y, pw::rgb(x, y, x ^ y));
    }
    // Let the first expose and focus events pass.
    pw::HostEvent e;
    while (pw::host().next_event(e, 20)) {
    }
  }
  ~HostWindow() { pw::host().destroy_window(id); }
};

void BM_Present(benchmark::State& state) {
  if (!ready(state)) return;
  const int side = static_cast<int>(state.range(0));
  pw::sdl::set_frame_pacing(false);
  HostWindow w(800, 800);
  const pw::PixelRect dirty = {100, 100, 100 + side, 100 + side};
  for (auto _ : state) {
    pw::host().present(w.id, w.pixels, &dirty, 1);
  }
  state.counters["pixels"] = side * side;
  pw::sdl::set_frame_pacing(true);
}
BENCHMARK(BM_Present)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

// The row converter alone, over a whole 800 x 800 window.
void BM_ConvertRows(benchmark::State& state) {
  std::vector<std::uint32_t> src(800 * 800, 0x00332211u), dst(800 * 800);
  for (auto _ : state) {
    for (int y = 0; y < 800; ++y) {
      pw::sdl::convert_row(pw::sdl::RowLayout::XRGB, src.data() + y * 800, dst.data() + y * 800, 800);
    }
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_ConvertRows)->Unit(benchmark::kMicrosecond);

// With pacing on, a window presenting as fast as it can shows one frame per refresh.
void BM_PacedPresentRate(benchmark::State& state) {
  if (!ready(state)) return;
  HostWindow w(400, 400);
  const pw::PixelRect dirty = {0, 0, 100, 100};
  const auto start = Clock::now();
  std::int64_t frames = 0;
  for (auto _ : state) {
    pw::host().present(w.id, w.pixels, &dirty, 1);
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["presents_per_s"] = frames / seconds;
}
BENCHMARK(BM_PacedPresentRate)->Iterations(121)->Unit(benchmark::kMillisecond);

double cpu_seconds_of_self() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double cpu_seconds_of(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<Clock::time_point> button_downs;

pw::MessageParam recording_proc(pw::Window* w, unsigned m, pw::MessageParam wp, pw::MessageParam lp) {
  if (m == pw::MSG_LBUTTONDOWN) button_downs.push_back(Clock::now());
  return pw::default_window_proc(w, m, wp, lp);
}

pw::Window* open_window(const char* title) {
  pw::WindowClass c;
  c.name = "BenchWindow";
  c.procedure = recording_proc;
  c.background = pw::Brush{pw::BrushStyle::Solid, pw::rgb(210, 180, 140), {}};
  pw::register_window_class(c);
  pw::Window* w = pw::create_window("BenchWindow", title, pw::STYLE_CAPTION | pw::STYLE_SYSMENU, 10, 10, 406, 426,
                                    nullptr, 0, nullptr);
  pw::show_window(w, pw::ShowCommand::Show);
  return w;
}

void pump_for(Clock::duration d) {
  const auto end = Clock::now() + d;
  pw::Message m;
  while (Clock::now() < end) {
    if (pw::peek_message(&m)) {
      pw::translate_message(m);
      pw::dispatch_message(m);
    }
  }
}

// The polling loop of a paused animation: peek, nothing there, peek again, for ten seconds.
void BM_IdlePeekCpu(benchmark::State& state) {
  if (!ready(state)) return;
  pw::Window* w = open_window("idle bench");
  pump_for(std::chrono::milliseconds(200));
  for (auto _ : state) {
    const double self0 = cpu_seconds_of_self(), server0 = cpu_seconds_of(server().pid());
    const auto t0 = Clock::now();
    std::int64_t peeks = 0;
    pw::Message m;
    while (Clock::now() - t0 < std::chrono::seconds(10)) {
      if (pw::peek_message(&m)) {
        pw::translate_message(m);
        pw::dispatch_message(m);
      }
      ++peeks;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["cpu_percent"] = 100.0 * (cpu_seconds_of_self() - self0) / wall;
    state.counters["xvfb_cpu_percent"] = 100.0 * (cpu_seconds_of(server().pid()) - server0) / wall;
    state.counters["peeks_per_s"] = peeks / wall;
  }
  pw::destroy_window(w);
}
BENCHMARK(BM_IdlePeekCpu)->Iterations(1)->Unit(benchmark::kSecond);

#ifdef LUMEQ_HAVE_X11
// A press and release sent straight to the window from a second X connection; the clock starts
// when the server has them and stops when the press's message leaves peek.
void BM_ClickToMessage(benchmark::State& state) {
  if (!ready(state)) return;
  pw::Window* w = open_window("latency bench");
  pump_for(std::chrono::milliseconds(200));
  const auto xid = server().find_window("latency bench");
  Display* display = XOpenDisplay(server().display().c_str());
  if (!xid || display == nullptr) {
    state.SkipWithError("no window or no display connection");
    return;
  }
  // SDL files a press under the window the pointer is in, so the pointer must really be there.
  XWarpPointer(display, None, *xid, 0, 0, 0, 0, 50, 40);
  XSync(display, False);
  pump_for(std::chrono::milliseconds(50));
  std::vector<double> latencies_ms;
  for (auto _ : state) {
    button_downs.clear();
    XEvent e{};
    e.xbutton.type = ButtonPress;
    e.xbutton.display = display;
    e.xbutton.window = *xid;
    e.xbutton.root = DefaultRootWindow(display);
    e.xbutton.x = 50;
    e.xbutton.y = 40;
    e.xbutton.x_root = 60;
    e.xbutton.y_root = 50;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    e.xbutton.time = CurrentTime;
    XSendEvent(display, *xid, True, ButtonPressMask, &e);
    XSync(display, False);
    const auto sent = Clock::now();
    pw::Message m;
    while (button_downs.empty() && Clock::now() - sent < std::chrono::seconds(1)) {
      if (pw::peek_message(&m)) {
        pw::translate_message(m);
        pw::dispatch_message(m);
      }
    }
    if (!button_downs.empty()) {
      latencies_ms.push_back(std::chrono::duration<double, std::milli>(button_downs.front() - sent).count());
    }
    e.xbutton.type = ButtonRelease;
    e.xbutton.state = Button1Mask;
    XSendEvent(display, *xid, True, ButtonReleaseMask, &e);
    XSync(display, False);
    pump_for(std::chrono::milliseconds(15));  // idle again, as between a user's clicks
  }
  XCloseDisplay(display);
  pw::destroy_window(w);
  if (latencies_ms.empty()) {
    state.SkipWithError("no click arrived");
    return;
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  state.counters["median_ms"] = latencies_ms[latencies_ms.size() / 2];
  state.counters["p90_ms"] = latencies_ms[latencies_ms.size() * 9 / 10];
  state.counters["max_ms"] = latencies_ms.back();
  state.counters["arrived"] = static_cast<double>(latencies_ms.size());
}
BENCHMARK(BM_ClickToMessage)->Iterations(200)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  if (server().started()) server().use_in_this_process();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
