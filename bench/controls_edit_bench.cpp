// Edit control costs on the headless host: repainting a console-sized view of a full text,
// appending one printed character the way the console does (insert, scroll to it, repaint), and
// typing a short line after more and more lines. Each also counts the pixels the host was given
// per iteration (presented_px), which is what the console costs on screen: every iteration is
// presented on its own, so that the count does not depend on how many fell within a refresh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/process/process.h"
#include "platform/window/controls/controls.h"
#include "platform/window/window.h"

namespace {

namespace pw = platform;
namespace hl = platform::headless;

// Runs what is pending, then lets the virtual clock reach the next refresh, at which what was
// drawn is presented.
void run_and_present() {
  hl::run_pending();
  pw::sleep_ms(100);
  hl::run_pending();
}

// A 400 x 600 client area holding an edit control with both scroll bars, filled with text of
// about `chars` characters in lines of 40, all alike or each starting with its number.
pw::Window* make_full_edit(int chars, bool numbered = false) {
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
  for (int n = 0; static_cast<int>(text.size()) + 42 < chars; ++n) {
    text += numbered ? std::to_string(100000 + n) + " quick brown fox jumps over the dog\r\n"
                     : "The quick brown fox jumps over the dog 42\r\n";
  }
  pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
  run_and_present();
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

// Prints one character at a time at the end of the control the way the console does (the caret
// to the end, the character, a repaint), cutting the text in half whenever it nears the limit,
// and counts the pixels presented per character and per line break.
template <typename NextCharacter>
void print_characters(benchmark::State& state, pw::Window* edit, NextCharacter next_character) {
  std::int64_t presented = 0, characters = 0, breaks = 0, break_presented = 0;
  for (auto _ : state) {
    const char c = next_character();
    const pw::MessageParam end = pw::send_message(edit, pw::MSG_GETTEXTLENGTH, 0, 0);
    pw::send_message(edit, pw::EDIT_SETSEL, end, end);
    const std::int64_t before = hl::presented_pixels_total();
    pw::send_message(edit, pw::MSG_CHAR, static_cast<unsigned char>(c), 1);
    run_and_present();
    const std::int64_t shown = hl::presented_pixels_total() - before;
    if (c == '\n') {
      ++breaks;
      break_presented += shown;
    } else {
      ++characters;
      presented += shown;
    }
    if (end > pw::EDIT_DEFAULT_TEXT_LIMIT - 100) {
      state.PauseTiming();
      pw::send_message(edit, pw::EDIT_SETSEL, 0, end / 2);
      pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(""));
      run_and_present();
      state.ResumeTiming();
    }
  }
  if (characters > 0) state.counters["presented_px_per_char"] = double(presented) / double(characters);
  if (breaks > 0) state.counters["presented_px_per_break"] = double(break_presented) / double(breaks);
}

void BM_EditAppendCharacterAndRepaint(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(pw::EDIT_DEFAULT_TEXT_LIMIT / 2);
  int n = 0;
  print_characters(state, edit, [&] { return ++n % 40 == 0 ? '\n' : 'x'; });
  hl::reset();
}
BENCHMARK(BM_EditAppendCharacterAndRepaint)->Unit(benchmark::kMicrosecond);

// The console printing lines that differ from each other, as a program's output does, into a
// focused control (its caret shows): each line its number, then letters, 40 characters in all.
void BM_EditPrintNumberedLines(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(pw::EDIT_DEFAULT_TEXT_LIMIT / 2, true);
  pw::set_focus(edit);
  run_and_present();
  std::string line;
  std::size_t next = 0;
  int number = 0;
  print_characters(state, edit, [&] {
    if (next == line.size()) {
      line = std::to_string(++number) + ": ";
      line.resize(39, 'y');
      line += '\n';
      next = 0;
    }
    return line[next++];
  });
  hl::reset();
}
BENCHMARK(BM_EditPrintNumberedLines)->Unit(benchmark::kMicrosecond);

// Typing one short line and its Enter at the end of a console already holding `lines` short
// lines (the input files' one number a line), then painting: the cost must not grow with the
// lines above.
void BM_EditTypeShortLineAfterLines(benchmark::State& state) {
  hl::reset();
  pw::Window* edit = make_full_edit(0);
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "0\r\n";
  pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
  run_and_present();
  const int lines = static_cast<int>(state.range(0));
  std::int64_t presented = 0;
  for (auto _ : state) {
    const std::int64_t before = hl::presented_pixels_total();
    pw::send_message(edit, pw::MSG_CHAR, '1', 1);
    pw::send_message(edit, pw::MSG_CHAR, '\n', 1);
    run_and_present();
    presented += hl::presented_pixels_total() - before;
    state.PauseTiming();
    // Back to the same length, so every iteration types after the same number of lines.
    if (pw::send_message(edit, pw::EDIT_GETLINECOUNT, 0, 0) > lines + 50) {
      const pw::MessageParam cut = pw::send_message(edit, pw::EDIT_LINEINDEX, 50, 0);
      pw::send_message(edit, pw::EDIT_SETSEL, 0, cut);
      pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(""));
      const pw::MessageParam end = pw::send_message(edit, pw::MSG_GETTEXTLENGTH, 0, 0);
      pw::send_message(edit, pw::EDIT_SETSEL, end, end);
      run_and_present();
    }
    state.ResumeTiming();
  }
  state.counters["presented_px"] = double(presented) / double(state.iterations());
  hl::reset();
}
BENCHMARK(BM_EditTypeShortLineAfterLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
