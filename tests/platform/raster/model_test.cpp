// Randomised checks against slow per-pixel models, the clip property, damage reports and
// extreme coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/raster/raster.h"

namespace {

using namespace platform;

constexpr ColorValue kBg = 0x123456, kInk = rgb(200, 10, 10), kFill = rgb(10, 200, 10);
constexpr int kW = 24, kH = 20;

struct Box {
  int l, t, r, b;
};

// The models: pixel centres, doubled so that all arithmetic is integral.
bool in_ellipse(const Box& box, int x, int y) {
  const std::int64_t l = std::min(box.l, box.r), r = std::max(box.l, box.r);
  const std::int64_t t = std::min(box.t, box.b), b = std::max(box.t, box.b);
  const std::int64_t w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return false;
  const std::int64_t X = 2 * x + 1 - (l + r), Y = 2 * y + 1 - (t + b);
  return X * X * h * h + Y * Y * w * w <= w * w * h * h;
}

bool in_rect(const Box& box, int x, int y) {
  return x >= std::min(box.l, box.r) && x < std::max(box.l, box.r) && y >= std::min(box.t, box.b) &&
         y < std::max(box.t, box.b);
}

template <typename In>
bool on_outline(In in, int x, int y) {
  return in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1));
}

class Random {
 public:
  explicit Random(unsigned seed) : gen_(seed) {}
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  Box box() { return {between(-6, kW + 4), between(-6, kH + 4), between(-6, kW + 4), between(-6, kH + 4)}; }
  PixelRect clip() {
    const int l = between(0, kW - 1), t = between(0, kH - 1);
    return {l, t, between(l + 1, kW), between(t + 1, kH)};
  }

 private:
  std::mt19937 gen_;
};

struct Canvas {
  Surface s{kW, kH};
  DrawContext dc;
  Canvas(int origin_x, int origin_y, const PixelRect& clip) : dc(&s, origin_x, origin_y, clip) {
    s.fill(kBg);
    dc.pen = Pen{PenDash::Solid, 0, kInk};
    dc.brush = Brush{BrushStyle::Solid, kFill, {}};
  }
};

// Compares a drawing with a model colour per surface pixel (the model gets logical coordinates).
void expect_model(const Canvas& c, const std::function<ColorValue(int, int)>& model, const char* what, int round) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool clipped = x < c.dc.clip.left || x >= c.dc.clip.right || y < c.dc.clip.top || y >= c.dc.clip.bottom;
      const ColorValue want = clipped ? kBg : model(x - c.dc.origin_x, y - c.dc.origin_y);
      ASSERT_EQ(c.s.pixel(x, y), want) << what << " round " << round << " at " << x << "," << y;
    }
}

TEST(Model, RectanglesEllipsesAndPatterns) {
  Random rnd(20240611);
  for (int round = 0; round < 300; ++round) {
    const Box box = rnd.box();
    const int ox = rnd.between(-3, 3), oy = rnd.between(-3, 3);
    const PixelRect clip = rnd.clip();
    {
      Canvas c(ox, oy, clip);
      fill_rect(c.dc, {box.l, box.t, box.r, box.b}, c.dc.brush);
      // fill_rect takes the rectangle as given: a reversed one is empty.
      expect_model(c, [&](int x, int y) { return x >= box.l && x < box.r && y >= box.t && y < box.b ? kFill : kBg; },
                   "fill_rect", round);
    }
    {
      Canvas c(ox, oy, clip);
      draw_rectangle(c.dc, box.l, box.t, box.r, box.b);
      auto in = [&](int x, int y) { return in_rect(box, x, y); };
      expect_model(c, [&](int x, int y) { return on_outline(in, x, y) ? kInk : in(x, y) ? kFill : kBg; },
                   "rectangle", round);
    }
    {
      Canvas c(ox, oy, clip);
      draw_ellipse(c.dc, box.l, box.t, box.r, box.b);
      auto in = [&](int x, int y) { return in_ellipse(box, x, y); };
      expect_model(c, [&](int x, int y) { return on_outline(in, x, y) ? kInk : in(x, y) ? kFill : kBg; },
                   "ellipse", round);
    }
    {
      Canvas c(ox, oy, clip);
      c.dc.pen.dash = PenDash::Null;
      c.dc.text_color = kInk;
      c.dc.background_color = kFill;
      std::array<std::uint8_t, 8> bits{};
      for (auto& row : bits) row = static_cast<std::uint8_t>(rnd.between(0, 255));
      c.dc.brush = Brush{BrushStyle::Pattern8x8, 0, bits};
      draw_ellipse(c.dc, box.l, box.t, box.r, box.b);
      expect_model(c,
                   [&](int x, int y) {
                     if (!in_ellipse(box, x, y)) return kBg;
                     const int px = x + ox, py = y + oy;  // tiles follow the surface, not the origin
                     return (bits[py & 7] >> (7 - (px & 7))) & 1 ? kFill : kInk;
                   },
                   "pattern ellipse", round);
    }
  }
}

// Everything a primitive does, drawn once without a clip and once with one: the clipped
// picture is the unclipped one cut to the clip, and nothing else changes.
struct Primitive {
  const char* name;
  std::function<void(DrawContext&, Random&)> draw;
  std::size_t calls = 1;  // primitive calls made, each allowed one damage report
};

std::vector<Primitive> primitives() {
  auto pen_of = [](Random& r) {
    static const PenDash dashes[] = {PenDash::Solid, PenDash::Dash, PenDash::Dot};
    static const int widths[] = {0, 2, 4};
    return Pen{dashes[r.between(0, 2)], widths[r.between(0, 2)], kInk};
  };
  return {
      {"rectangle", [=](DrawContext& dc, Random& r) { dc.pen = pen_of(r); const Box b = r.box(); draw_rectangle(dc, b.l, b.t, b.r, b.b); }},
      {"ellipse", [=](DrawContext& dc, Random& r) { dc.pen = pen_of(r); const Box b = r.box(); draw_ellipse(dc, b.l, b.t, b.r, b.b); }},
      {"pie",
       [=](DrawContext& dc, Random& r) {
         dc.pen = pen_of(r);
         const Box b = r.box();
         draw_pie(dc, b.l, b.t, b.r, b.b, r.between(-30, 50), r.between(-30, 50), r.between(-30, 50), r.between(-30, 50));
       }},
      {"lines",
       [=](DrawContext& dc, Random& r) {
         dc.pen = pen_of(r);
         move_to(dc, r.between(-10, 35), r.between(-10, 30));
         for (int i = 0; i < 3; ++i) line_to(dc, r.between(-10, 35), r.between(-10, 30));
       },
       3},
      {"polygon",
       [=](DrawContext& dc, Random& r) {
         dc.pen = pen_of(r);
         dc.poly_fill_mode = r.between(0, 1) ? PolyFillMode::Winding : PolyFillMode::Alternate;
         begin_path(dc);
         move_to(dc, r.between(-10, 35), r.between(-10, 30));
         for (int i = 0; i < 5; ++i) line_to(dc, r.between(-10, 35), r.between(-10, 30));
         end_path(dc);
         stroke_and_fill_path(dc);
       }},
  };
}

class RecordingSink : public DamageSink {
 public:
  void damaged(const PixelRect& r) override { rects.push_back(r); }
  std::vector<PixelRect> rects;
};

TEST(Model, ClippedDrawingIsUnclippedDrawingCutToTheClip) {
  Random rnd(77);
  for (const Primitive& p : primitives()) {
    for (int round = 0; round < 150; ++round) {
      const PixelRect clip = rnd.clip();
      const int ox = rnd.between(-3, 3), oy = rnd.between(-3, 3);
      const unsigned seed = static_cast<unsigned>(rnd.between(0, INT_MAX));
      Canvas whole(ox, oy, {0, 0, kW, kH});
      Canvas cut(ox, oy, clip);
      RecordingSink sink;
      cut.dc.damage = &sink;
      Random a(seed), b(seed);
      p.draw(whole.dc, a);
      p.draw(cut.dc, b);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
          const ColorValue got = cut.s.pixel(x, y);
          ASSERT_EQ(got, inside ? whole.s.pixel(x, y) : kBg) << p.name << " round " << round << " at " << x << "," << y;
          if (got == kBg) continue;
          // Every changed pixel lies in a damage report, and every report lies in the clip.
          bool reported = false;
          for (const PixelRect& d : sink.rects) reported |= x >= d.left && x < d.right && y >= d.top && y < d.bottom;
          ASSERT_TRUE(reported) << p.name << " round " << round << " unreported change at " << x << "," << y;
        }
      for (const PixelRect& d : sink.rects) {
        ASSERT_FALSE(d.empty());
        ASSERT_TRUE(d.left >= clip.left && d.top >= clip.top && d.right <= clip.right && d.bottom <= clip.bottom)
            << p.name << " round " << round;
      }
      ASSERT_LE(sink.rects.size(), p.calls) << p.name << ": one report per primitive";
    }
  }
}

// A thin line has one pixel per step of its longer axis, starts on its first point, leaves
// out its last, and moves at most one pixel per step (checked through connectivity).
TEST(Model, ThinLinesStepOncePerPixel) {
  Random rnd(5);
  for (int round = 0; round < 300; ++round) {
    const int x0 = rnd.between(0, kW - 1), y0 = rnd.between(0, kH - 1);
    const int x1 = rnd.between(0, kW - 1), y1 = rnd.between(0, kH - 1);
    Canvas c(0, 0, {0, 0, kW, kH});
    move_to(c.dc, x0, y0);
    line_to(c.dc, x1, y1);
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    int count = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (c.s.pixel(x, y) != kInk) continue;
        ++count;
        ASSERT_TRUE(x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) && y <= std::max(y0, y1));
      }
    ASSERT_EQ(count, steps) << round;
    if (steps == 0) continue;
    ASSERT_EQ(c.s.pixel(x0, y0), kInk);
    ASSERT_EQ(c.s.pixel(x1, y1), kBg);
    // Walk from the start through 8-neighbours: every lit pixel is reached.
    std::vector<std::pair<int, int>> todo{{x0, y0}};
    int reached = 0;
    c.s.set_pixel(x0, y0, kBg);
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      ++reached;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (c.s.pixel(x + dx, y + dy) == kInk && x + dx >= 0 && y + dy >= 0 && x + dx < kW && y + dy < kH) {
            c.s.set_pixel(x + dx, y + dy, kBg);
            todo.push_back({x + dx, y + dy});
          }
    }
    ASSERT_EQ(reached, steps) << round;
  }
}

// A wide line's pixels inside a clip are the ones it has unclipped, wherever the clip cuts it:
// a repainted region must match the same region of a whole redraw. This line and its arrowhead
// strokes once lost two pixels to rounding under the first clip, where the cut moved the
// corners its edges were computed from.
TEST(Model, WideLinesRoundTheSameUnderAnyClip) {
  const int segments[5][4] = {{21, 67, 78, -9}, {78, -9, 77, -6}, {78, -9, 75, -7}, {21, 67, 22, 64}, {21, 67, 24, 65}};
  const PixelRect clips[] = {{0, 10, 57, 60}, {20, 40, 40, 70}, {30, 0, 90, 20}, {0, 0, 1, 1}};
  for (PenDash dash : {PenDash::Solid, PenDash::Dash}) {
    for (int width : {2, 4}) {
      Surface whole(132, 103);
      whole.fill(kBg);
      DrawContext all(&whole, 0, 0, whole.bounds());
      all.pen = Pen{dash, width, kInk};
      for (const auto& s : segments) {
        move_to(all, s[0], s[1]);
        line_to(all, s[2], s[3]);
      }
      for (const PixelRect& clip : clips) {
        Surface cut(132, 103);
        cut.fill(kBg);
        DrawContext dc(&cut, 0, 0, clip);
        dc.pen = all.pen;
        for (const auto& s : segments) {
          move_to(dc, s[0], s[1]);
          line_to(dc, s[2], s[3]);
        }
        for (int y = clip.top; y < clip.bottom; ++y)
          for (int x = clip.left; x < clip.right; ++x)
            ASSERT_EQ(cut.pixel(x, y), whole.pixel(x, y)) << "width " << width << " at " << x << "," << y;
      }
    }
  }
}

// A thin line from anywhere, clipped to the canvas, lights exactly the pixels of its steps that
// fall in the clip: step i of n lies on the longer axis at i and on the shorter at the nearest
// whole coordinate, ties going forward, with dashes counted from the first point. The lines
// run through a point near the canvas from as far as the int range allows, so the steps the
// clip keeps may be billions from either end; the model works that out per pixel, in 128 bits.
TEST(Model, ThinLinesFromAnywhereLightTheStepsInTheClip) {
  using Wide = __int128;
  Random rnd(31);
  const int reaches[] = {1, 7, 1000, 1 << 17, 1 << 26, 230000000};
  for (int round = 0; round < 1500; ++round) {
    const int reach = reaches[round % 6];
    const int px = rnd.between(-4, kW + 4), py = rnd.between(-4, kH + 4);
    const int ux = rnd.between(-9, 9), uy = rnd.between(-9, 9);
    const std::int64_t x0 = px - std::int64_t{ux} * rnd.between(0, reach), y0 = py - std::int64_t{uy} * rnd.between(0, reach);
    const std::int64_t k = rnd.between(0, reach);
    const std::int64_t x1 = px + ux * k, y1 = py + uy * k;
    const PenDash dash = round % 5 == 3 ? PenDash::Dash : (round % 5 == 4 ? PenDash::Dot : PenDash::Solid);
    Canvas c(0, 0, rnd.clip());
    c.dc.pen = Pen{dash, 0, kInk};
    move_to(c.dc, static_cast<int>(x0), static_cast<int>(y0));
    line_to(c.dc, static_cast<int>(x1), static_cast<int>(y1));

    const std::int64_t dx = x1 - x0, dy = y1 - y0, n = std::max(std::abs(dx), std::abs(dy));
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t a = x_major ? std::abs(dy) : std::abs(dx);
    const std::int64_t smaj = (x_major ? dx : dy) < 0 ? -1 : 1, smin = (x_major ? dy : dx) < 0 ? -1 : 1;
    auto lit = [&](int x, int y) {
      const std::int64_t maj = x_major ? x : y, mn = x_major ? y : x;
      const std::int64_t i = (maj - (x_major ? x0 : y0)) * smaj;
      if (n == 0 || i < 0 || i >= n) return false;
      const std::int64_t m = static_cast<std::int64_t>((Wide{2} * i * a + n) / (Wide{2} * n));
      if ((x_major ? y0 : x0) + smin * m != mn) return false;
      if (dash == PenDash::Dash) return i % 16 < 8;
      if (dash == PenDash::Dot) return i % 4 < 2;
      return true;
    };
    expect_model(c, [&](int x, int y) { return lit(x, y) ? kInk : kBg; }, "thin line", round);
  }
}

// Coordinates anywhere in the int range: nothing outside the clip changes, nothing crashes, and
// nothing walks billions of pixels (each call here would take seconds if it did).
TEST(Extremes, HugeAndNegativeCoordinatesStayInsideTheClip) {
  const int M = INT_MAX, m = INT_MIN;
  const std::vector<std::function<void(DrawContext&)>> calls = {
      [&](DrawContext& dc) { fill_rect(dc, {m, m, M, M}, dc.brush); },
      [&](DrawContext& dc) { draw_rectangle(dc, m, m, M, M); },
      [&](DrawContext& dc) { draw_rectangle(dc, M, M, m, 5); },
      [&](DrawContext& dc) { draw_ellipse(dc, m, m, M, M); },
      [&](DrawContext& dc) { draw_ellipse(dc, m, 3, M, 9); },
      [&](DrawContext& dc) { draw_pie(dc, m, m, M, M, M, 0, 0, m); },
      [&](DrawContext& dc) { draw_pie(dc, -5, -5, 30, 30, 12, 12, 12, 12); },
      [&](DrawContext& dc) { move_to(dc, m, m); line_to(dc, M, M); line_to(dc, m, M); line_to(dc, M, 7); },
      [&](DrawContext& dc) { move_to(dc, m, 5); line_to(dc, M, 6); },
      [&](DrawContext& dc) {
        begin_path(dc);
        move_to(dc, m, m);
        line_to(dc, M, m);
        line_to(dc, 3, M);
        line_to(dc, 4, 4);
        end_path(dc);
        stroke_and_fill_path(dc);
      },
  };
  for (int width : {0, 2, 4, 1 << 30}) {
    for (PenDash dash : {PenDash::Solid, PenDash::Dash}) {
      for (auto [ox, oy] : {std::pair{0, 0}, {M, M}, {m, m}, {-7, 3}}) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
          Canvas c(ox, oy, {4, 3, 17, 15});
          c.dc.pen = Pen{dash, width, kInk};
          calls[i](c.dc);
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
              const bool inside = x >= 4 && x < 17 && y >= 3 && y < 15;
              if (!inside) {
                ASSERT_EQ(c.s.pixel(x, y), kBg) << "call " << i << " width " << width;
              }
            }
        }
      }
    }
  }
}

TEST(Extremes, NoSurfaceOrEmptyClipDrawsNothing) {
  DrawContext none;
  draw_ellipse(none, 0, 0, 10, 10);
  text_out(none, 0, 0, "abc", 3);
  Canvas c(0, 0, {5, 5, 5, 9});
  draw_rectangle(c.dc, 0, 0, kW, kH);
  fill_rect(c.dc, {0, 0, kW, kH}, c.dc.brush);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(c.s.pixel(x, y), kBg);
}

}  // namespace
