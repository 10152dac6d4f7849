// Edit control costs on the headless host: repainting a console-sized view of a full text,
// appending one printed character the way the console does (insert, scroll to it, repaint), and
// typing a short line after more and more lines. Each also counts the pixels the host was given
// per iteration (presented_px), which is what the console costs on screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/window/controls/controls.h"
#include "platform/window/window.h"

namespace {

namespace pw = platform;
namespace hl = platform::headless;

// A 400 x 600 client area holding an edit control with both scroll bars, filled with text of
// about `chars` characters in lines of 40.
pw::Window* make_full_edit(int chars) {
  pw::WindowClass c;
  c.name = "EditBenchParent";
  c.procedure = pw::default_window_proc;
  pw::register_window_class(c);
  pw::Window* top = pw::create_window("EditBenchParent", "bench", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE, 0, 0,
                                      400 + 2 * pw::FRAME_SIZING_BORDER,
                                      600 + 2 * pw::FRAME_SIZING_BORDER + pw::FRAME_CAPTION, nullptr, 0, nullptr);
  pw::Window* edit = pw::create_window(
      "edit", "", pw::STYLE_CHILD | pw::STYLE_VISIBLE | pw::STYLE_VSCROLL | pw::STYLE_HSCROLL | pw::EDIT_MULTILINE, 0, 0,
      400, 600, top, 1, nullptr);
  std::string text;
  while (static_cast<int>(text.size()) + 42 < chars) text += "The quick brown fox jumps over the dog 42\r\n";
  pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
  hl::run_pending();
  return edit;
}

void BM_EditRepaintFullText(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(pw::EDIT_DEFAULT_TEXT_LIMIT - 100);
  for (auto _ : state) {
    pw::invalidate_window(edit, nullptr, false);
    hl::run_pending();
  }
  hl::reset();
}
BENCHMARK(BM_EditRepaintFullText)->Unit(benchmark::kMicrosecond);

void BM_EditAppendCharacterAndRepaint(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(pw::EDIT_DEFAULT_TEXT_LIMIT / 2);
  int n = 0;
  std::int64_t presented = 0, breaks = 0, break_presented = 0;
  for (auto _ : state) {
    const pw::MessageParam end = pw::send_message(edit, pw::MSG_GETTEXTLENGTH, 0, 0);
    pw::send_message(edit, pw::EDIT_SETSEL, end, end);
    const bool line_break = ++n % 40 == 0;
    const std::int64_t before = hl::presented_pixels_total();
    pw::send_message(edit, pw::MSG_CHAR, line_break ? '\n' : 'x', 1);
    hl::run_pending();
    const std::int64_t shown = hl::presented_pixels_total() - before;
    presented += shown;
    if (line_break) {
      ++breaks;
      break_presented += shown;
    }
    if (end > pw::EDIT_DEFAULT_TEXT_LIMIT - 100) {
      state.PauseTiming();
      pw::send_message(edit, pw::EDIT_SETSEL, 0, end / 2);
      pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(""));
      state.ResumeTiming();
    }
  }
  const std::int64_t characters = static_cast<std::int64_t>(state.iterations()) - breaks;
  if (characters > 0) state.counters["presented_px_per_char"] = double(presented - break_presented) / double(characters);
  if (breaks > 0) state.counters["presented_px_per_break"] = double(break_presented) / double(breaks);
  hl::reset();
}
BENCHMARK(BM_EditAppendCharacterAndRepaint)->Unit(benchmark::kMicrosecond);

// Typing one short line and its Enter at the end of a console already holding `lines` short
// lines (the input files' one number a line), then painting: the cost must not grow with the
// lines above.
void BM_EditTypeShortLineAfterLines(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(0);
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "0\r\n";
  pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
  hl::run_pending();
  const int lines = static_cast<int>(state.range(0));
  std::int64_t presented = 0;
  for (auto _ : state) {
    const std::int64_t before = hl::presented_pixels_total();
    pw::send_message(edit, pw::MSG_CHAR, '1', 1);
    pw::send_message(edit, pw::MSG_CHAR, '\n', 1);
    hl::run_pending();
    presented += hl::presented_pixels_total() - before;
    state.PauseTiming();
    // Back to the same length, so every iteration types after the same number of lines.
    if (pw::send_message(edit, pw::EDIT_GETLINECOUNT, 0, 0) > lines + 50) {
      const pw::MessageParam cut = pw::send_message(edit, pw::EDIT_LINEINDEX, 50, 0);
      pw::send_message(edit, pw::EDIT_SETSEL, 0, cut);
      pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(""));
      const pw::MessageParam end = pw::send_message(edit, pw::MSG_GETTEXTLENGTH, 0, 0);
      pw::send_message(edit, pw::EDIT_SETSEL, end, end);
      hl::run_pending();
    }
    state.ResumeTiming();
  }
  state.counters["presented_px"] = double(presented) / double(state.iterations());
  hl::reset();
}
BENCHMARK(BM_EditTypeShortLineAfterLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
