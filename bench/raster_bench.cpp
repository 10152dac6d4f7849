// Raster primitives against Cairo's image surface (antialiasing off, same sizes), and a full
// clear plus copy against plain memset plus memcpy. Prints a ratio table after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/text/font.h"

#if defined(LUMEQ_HAVE_CAIRO)
#include <cairo.h>
#endif

namespace {

using namespace platform;

// Times the same shapes drawn by the platform's raster code and by Cairo, then prints the two sets
// of times side by side. Each benchmark builds its own Ours or Theirs before its loop, so set-up
// is not timed and no drawing state passes between benchmarks. The pairing is by name: BM_ours_
// and BM_cairo_ functions with the same ending meet in the print_table row of that ending, so a
// new shape needs both functions, their registrations and a row. TableReporter gathers the times
// during the run, and main passes them on once it is over.
constexpr int kSide = 800;
// BM_ours_text passes the length 20 by hand, so a change to this text must be made there too.
constexpr const char* kText = "Depth-first: visit 7";  // 20 characters

// dc holds the address of the s beside it, so the dc of a copy would still draw on the first
// object's surface.
struct Ours {
  Surface s{kSide, kSide};
  DrawContext dc{&s, 0, 0, {0, 0, kSide, kSide}};
  Ours() {
    s.fill(0xFFFFFF);
    dc.pen = Pen{PenDash::Solid, 0, 0};
    dc.brush = Brush{BrushStyle::Solid, rgb(0, 128, 255), {}};
    dc.background_mode = BackgroundMode::Transparent;
    dc.text_align = TEXT_ALIGN_BOTTOM;
  }
};

void set_pen(Ours& o, PenDash dash, int width) { o.dc.pen = Pen{dash, width, 0}; }

// The shapes, a 200 x 150 box moved about so that no single cache line decides the figure.
inline int jitter(int i) { return (i * 37) % 400; }

void BM_ours_fill_rect(benchmark::State& st) {
  Ours o;
  int i = 0;
  for (auto _ : st) {
    // Successive offsets are 0, 37, 74 and so on, wrapping from 370 to 7. As 37 and 400 share no
    // factor, all 400 offsets come up before one repeats. The largest is 399, so the box ends by x
    // = 599 and y = 549, inside the 800 x 800 surface.
    const int x = jitter(i++);
    fill_rect(o.dc, {x, x, x + 200, x + 150}, o.dc.brush);
  }
  // Reading a pixel back makes the result count as used, so the drawing cannot be dropped as dead
  // code.
  benchmark::DoNotOptimize(o.s.pixel(1, 1));
}
void BM_ours_outline_rect(benchmark::State& st) {
  Ours o;
  // With no brush only the outline is left to draw, to match a Cairo stroke without a fill.
  o.dc.brush.style = BrushStyle::Null;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    draw_rectangle(o.dc, x, x, x + 200, x + 150);
  }
}
void BM_ours_fill_ellipse(benchmark::State& st) {
  Ours o;
  // With no pen only the interior is left, to match a Cairo fill without a stroke.
  o.dc.pen.dash = PenDash::Null;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    draw_ellipse(o.dc, x, x, x + 200, x + 150);
  }
}
void BM_ours_outline_ellipse(benchmark::State& st) {
  Ours o;
  o.dc.brush.style = BrushStyle::Null;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    draw_ellipse(o.dc, x, x, x + 200, x + 150);
  }
}
// Shared by the solid, wide and dashed rows. The line runs 300 across and 200 down, as in
// cairo_line; the thin and dashed rows pass width 0 here where Cairo is given 1.
void ours_line(benchmark::State& st, PenDash dash, int width) {
  Ours o;
  set_pen(o, dash, width);
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    move_to(o.dc, x, 10);
    line_to(o.dc, x + 300, 10 + 200);
  }
}
void BM_ours_thin_line(benchmark::State& st) { ours_line(st, PenDash::Solid, 0); }
void BM_ours_wide_line(benchmark::State& st) { ours_line(st, PenDash::Solid, 4); }
void BM_ours_dashed_line(benchmark::State& st) { ours_line(st, PenDash::Dash, 0); }
void BM_ours_pattern_fill(benchmark::State& st) {
  Ours o;
  // The same eight rows and the same black and white as the tile in BM_cairo_pattern_fill; change
  // both together.
  o.dc.brush = Brush{BrushStyle::Pattern8x8, 0, {0xAA, 0x55, 0xAA, 0x55, 0xEE, 0xFF, 0xBB, 0xFF}};
  o.dc.text_color = 0;
  o.dc.background_color = 0xFFFFFF;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    fill_rect(o.dc, {x, x, x + 200, x + 150}, o.dc.brush);
  }
}
void BM_ours_text(benchmark::State& st) {
  Ours o;
  const Font& font = system_font();
  o.dc.font = &font;
  // Asks for a glyph ahead of the loop, so that any work done on the first request stays out of
  // the timing.
  font.glyph('a');
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    text_out(o.dc, x, x + 40, kText, 20);
  }
}
void BM_ours_clear_copy(benchmark::State& st) {
  Ours o;
  Surface window(kSide, kSide);
  DrawContext w(&window, 0, 0, window.bounds());
  const Brush white{BrushStyle::Solid, 0xFFFFFF, {}};
  for (auto _ : st) {
    fill_rect(o.dc, {0, 0, kSide, kSide}, white);
    // Clear and copy each cover all 640,000 pixels, the same amount as the memset and memcpy in
    // the limit below.
    bit_blt(w, 0, 0, kSide, kSide, o.dc, 0, 0);
    benchmark::ClobberMemory();
  }
}
void BM_limit_memset_memcpy(benchmark::State& st) {
  std::vector<ColorValue> a(kSide * kSide), b(kSide * kSide);
  for (auto _ : st) {
    // memset repeats a single byte, which is enough here because white has the same value in every
    // colour byte.
    std::memset(a.data(), 0xFF, a.size() * sizeof(ColorValue));
    std::memcpy(b.data(), a.data(), a.size() * sizeof(ColorValue));
    benchmark::ClobberMemory();
  }
}

// BENCHMARK names an entry after its function, and print_table looks for exactly that name. An
// option such as Arg adds a suffix to the name, and the row would no longer be found.
BENCHMARK(BM_ours_fill_rect);
BENCHMARK(BM_ours_outline_rect);
BENCHMARK(BM_ours_fill_ellipse);
BENCHMARK(BM_ours_outline_ellipse);
BENCHMARK(BM_ours_thin_line);
BENCHMARK(BM_ours_wide_line);
BENCHMARK(BM_ours_dashed_line);
BENCHMARK(BM_ours_pattern_fill);
BENCHMARK(BM_ours_text);
BENCHMARK(BM_ours_clear_copy);
BENCHMARK(BM_limit_memset_memcpy);

#if defined(LUMEQ_HAVE_CAIRO)
struct Theirs {
  // Members are initialised in the order declared, so s has to stay ahead of cr, which is created
  // from it.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(s);
  Theirs() {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Matches the brush in Ours, where the same blue is written 0, 128, 255.
    cairo_set_source_rgb(cr, 0, 0.5, 1);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  }
  ~Theirs() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
};

// Builds the ellipse that fills the box x, y, w, h: a 200 x 150 box at the origin gives centre
// (100, 75) and radii 100 and 75. The scaling is undone before the caller strokes, so the line
// keeps an even width.
void ellipse_path(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
  cairo_restore(cr);
}

void BM_cairo_fill_rect(benchmark::State& st) {
  Theirs t;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    cairo_rectangle(t.cr, x, x, 200, 150);
    cairo_fill(t.cr);
  }
}
void BM_cairo_outline_rect(benchmark::State& st) {
  Theirs t;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    // The stroke reaches half a pixel beyond the path on each side, so 199 x 149 from a pixel
    // centre covers 200 x 150 pixels in all, the size of the filled box.
    cairo_rectangle(t.cr, x + 0.5, x + 0.5, 199, 149);
    cairo_stroke(t.cr);
  }
}
void BM_cairo_fill_ellipse(benchmark::State& st) {
  Theirs t;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    ellipse_path(t.cr, x, x, 200, 150);
    cairo_fill(t.cr);
  }
}
void BM_cairo_outline_ellipse(benchmark::State& st) {
  Theirs t;
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    ellipse_path(t.cr, x + 0.5, x + 0.5, 199, 149);
    cairo_stroke(t.cr);
  }
}
void cairo_line(benchmark::State& st, bool dashed, double width) {
  Theirs t;
  cairo_set_line_width(t.cr, width);
  const double dash[2] = {8, 8};
  // Set once ahead of the loop: a stroke clears the path but keeps the dash and the width.
  if (dashed) cairo_set_dash(t.cr, dash, 2, 0);
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    cairo_move_to(t.cr, x + 0.5, 10.5);
    cairo_line_to(t.cr, x + 300.5, 210.5);
    cairo_stroke(t.cr);
  }
}
void BM_cairo_thin_line(benchmark::State& st) { cairo_line(st, false, 1); }
void BM_cairo_wide_line(benchmark::State& st) { cairo_line(st, false, 4); }
void BM_cairo_dashed_line(benchmark::State& st) { cairo_line(st, true, 1); }
void BM_cairo_pattern_fill(benchmark::State& st) {
  Theirs t;
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  const std::uint8_t rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xEE, 0xFF, 0xBB, 0xFF};
  // Cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards,
  // so that it does not work from stale contents.
  cairo_surface_flush(tile);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  // The top bit is the leftmost pixel and a set bit is white, so 0xAA starts white and then
  // alternates. Rows are found by the stride, which may be longer than eight pixels.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = ((rows[y] >> (7 - x)) & 1) ? 0xFFFFFF : 0;
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
  // Without the repeat only the one tile at the origin would be painted; the nearest filter keeps
  // its pixels from being blended.
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
  cairo_set_source(t.cr, pat);
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    cairo_rectangle(t.cr, x, x, 200, 150);
    cairo_fill(t.cr);
  }
  cairo_pattern_destroy(pat);
  cairo_surface_destroy(tile);
}
void BM_cairo_text(benchmark::State& st) {
  Theirs t;
  // Which face this generic name gives depends on the machine, so the text row need not compare
  // the same glyph shapes.
  cairo_select_font_face(t.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(t.cr, 13);
  cairo_set_source_rgb(t.cr, 0, 0, 0);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(t.cr, fo);
  int i = 0;
  for (auto _ : st) {
    const int x = jitter(i++);
    // Needed in every pass, because cairo_show_text moves the current point to the end of the
    // text.
    cairo_move_to(t.cr, x, x + 40);
    cairo_show_text(t.cr, kText);
  }
  cairo_font_options_destroy(fo);
}
void BM_cairo_clear_copy(benchmark::State& st) {
  Theirs t;
  cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* w = cairo_create(window);
  cairo_set_source_rgb(t.cr, 1, 1, 1);
  for (auto _ : st) {
    cairo_rectangle(t.cr, 0, 0, kSide, kSide);
    cairo_fill(t.cr);
    cairo_set_source_surface(w, t.s, 0, 0);
    // Replaces the window's pixels instead of blending over them, as a plain copy does.
    cairo_set_operator(w, CAIRO_OPERATOR_SOURCE);
    cairo_paint(w);
    cairo_surface_flush(window);
  }
  cairo_destroy(w);
  cairo_surface_destroy(window);
}

BENCHMARK(BM_cairo_fill_rect);
BENCHMARK(BM_cairo_outline_rect);
BENCHMARK(BM_cairo_fill_ellipse);
BENCHMARK(BM_cairo_outline_ellipse);
BENCHMARK(BM_cairo_thin_line);
BENCHMARK(BM_cairo_wide_line);
BENCHMARK(BM_cairo_dashed_line);
BENCHMARK(BM_cairo_pattern_fill);
BENCHMARK(BM_cairo_text);
BENCHMARK(BM_cairo_clear_copy);
#endif

// Keeps each run's time per iteration so the table can pair ours with theirs.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  // The base class still prints its usual lines. No benchmark here sets a unit, so the times are
  // in the library's default, nanoseconds, as the table headings say. A later run with the same
  // name replaces the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

void print_table(const std::map<std::string, double>& t) {
  static const char* rows[] = {"fill_rect",   "outline_rect", "fill_ellipse", "outline_ellipse", "thin_line",
                               "wide_line",   "dashed_line",  "pattern_fill", "text",            "clear_copy"};
  std::printf("\n%-16s %12s %12s %8s\n", "row", "ours (ns)", "cairo (ns)", "ratio");
  for (const char* row : rows) {
    const auto ours = t.find(std::string("BM_ours_") + row);
    const auto theirs = t.find(std::string("BM_cairo_") + row);
    // A benchmark filter can leave a row without our time, and the row is then dropped; if just
    // Cairo's time is absent, dashes stand in for it.
    if (ours == t.end()) continue;
    if (theirs == t.end()) {
      std::printf("%-16s %12.0f %12s %8s\n", row, ours->second, "-", "-");
    } else {
      // The ratio is ours over Cairo's, so below 1 means ours is faster: 500 ns against 1000 ns
      // prints 0.50.
      std::printf("%-16s %12.0f %12.0f %8.2f\n", row, ours->second, theirs->second, ours->second / theirs->second);
    }
  }
  const auto copy = t.find("BM_ours_clear_copy");
  const auto limit = t.find("BM_limit_memset_memcpy");
  // In this row the Cairo column holds the memset and memcpy time, and a ratio of 1.00 would mean
  // the clear and copy cost no more than those.
  if (copy != t.end() && limit != t.end())
    std::printf("%-16s %12.0f %12.0f %8.2f  (clear+copy vs memset+memcpy)\n", "limit", copy->second, limit->second,
                copy->second / limit->second);
}

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own options, such as a filter, before the run begins.
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  // The reporter's times are filled during this call, so the table can only be printed after it.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_table(reporter.times);
  benchmark::Shutdown();
  return 0;
}
