// Which pixels each primitive covers, as small pictures compared pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/raster/raster.h"

namespace {

using namespace platform;

// Each table case draws one shape on a white surface, turns the surface into rows of characters
// and compares them with the expected rows, so a failure shows both pictures. The table feeds a
// single parameterised test, which supplies the surface and the drawing context. The remaining
// tests build their own and probe what one picture per shape cannot: the two fill rules, the
// states a path goes through, the current position, and where pattern brushes are anchored.
// Coordinates name the lines between pixels for fills and wide pens, but whole pixels for thin
// lines.
constexpr ColorValue kWhite = 0xFFFFFF, kBlack = 0, kBlue = rgb(0, 0, 255), kRed = rgb(255, 0, 0);

// '.' white, '#' black, 'b' blue, 'r' red, '?' anything else.
std::vector<std::string> picture(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      const ColorValue c = s.pixel(x, y);
      // No expected picture contains '?', so a blended or otherwise unexpected colour fails the
      // comparison.
      row += c == kWhite ? '.' : c == kBlack ? '#' : c == kBlue ? 'b' : c == kRed ? 'r' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The draw function gets a context with default settings, so a case that sets no pen relies on the
// default being a thin black one. The expected rows must match height and width exactly, and the
// name must be unique, since it becomes part of the test's name.
struct CoverageCase {
  const char* name;
  int width, height;
  std::function<void(DrawContext&)> draw;
  std::vector<std::string> expected;
};

Pen pen(PenDash dash, int width, ColorValue color = kBlack) { return Pen{dash, width, color}; }
Brush solid(ColorValue c) { return Brush{BrushStyle::Solid, c, {}}; }
Brush null_brush() { return Brush{BrushStyle::Null, 0, {}}; }

const std::vector<CoverageCase>& cases() {
  // Built on the first call, so the table is ready whenever test registration asks for it.
  static const std::vector<CoverageCase> all = {
      {"fill_box_0_0_9_9_is_10x10", 12, 12,
       [](DrawContext& dc) { fill_rect(dc, {0, 0, 10, 10}, solid(kBlack)); },
       {"##########..", "##########..", "##########..", "##########..", "##########..", "##########..",
        "##########..", "##########..", "##########..", "##########..", "............", "............"}},
      {"rectangle_outline_thin_null_brush", 8, 6,
       [](DrawContext& dc) {
         dc.brush = null_brush();
         // The right and bottom edges are exclusive: 1 to 7 across gives columns 1 to 6, and 1 to
         // 5 down gives rows 1 to 4.
         draw_rectangle(dc, 1, 1, 7, 5);
       },
       {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}},
      {"rectangle_outline_with_brush", 6, 5,
       [](DrawContext& dc) {
         dc.brush = solid(kBlue);
         draw_rectangle(dc, 0, 0, 5, 5);
       },
       {"#####.", "#bbb#.", "#bbb#.", "#bbb#.", "#####."}},
      {"rectangle_corners_in_either_order", 6, 4,
       [](DrawContext& dc) {
         dc.brush = null_brush();
         draw_rectangle(dc, 4, 3, 1, 0);
       },
       {".###..", ".#.#..", ".###..", "......"}},
      {"rectangle_pen_width_2_straddles_the_edge", 8, 8,
       [](DrawContext& dc) {
         dc.brush = null_brush();
         dc.pen = pen(PenDash::Solid, 2);
         // The stroke is centred on the lines x = 2 and x = 6, one pixel to each side, so it
         // covers columns 1, 2, 5 and 6. A thin pen would stop at column 5.
         draw_rectangle(dc, 2, 2, 6, 6);
       },
       {"........", ".######.", ".######.", ".##..##.", ".##..##.", ".######.", ".######.", "........"}},
      {"ellipse_outline_thin", 9, 9,
       [](DrawContext& dc) {
         dc.brush = null_brush();
         draw_ellipse(dc, 0, 0, 9, 9);
       },
       {"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", ".#.....#.",
        "..#####.."}},
      {"ellipse_filled_null_pen", 9, 7,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Null, 0);
         dc.brush = solid(kBlue);
         draw_ellipse(dc, 0, 0, 9, 7);
       },
       {"..bbbbb..", ".bbbbbbb.", "bbbbbbbbb", "bbbbbbbbb", "bbbbbbbbb", ".bbbbbbb.", "..bbbbb.."}},
      {"circle_box_2r_wide", 6, 6,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Null, 0);
         dc.brush = solid(kBlack);
         // With an even width the centre (3, 3) lies on a pixel corner, so the disc is symmetric
         // with two pixels in its top and bottom rows.
         draw_ellipse(dc, 1, 1, 5, 5);
       },
       {"......", "..##..", ".####.", ".####.", "..##..", "......"}},
      {"pie_quarter_upper_right", 9, 9,
       [](DrawContext& dc) {
         dc.brush = solid(kBlue);
         // The two points only give directions, so they may lie outside the box: (13, 4) is due
         // right of the centre and (4, -5) straight up. The slice runs counterclockwise from the
         // first to the second.
         draw_pie(dc, 0, 0, 9, 9, 4 + 9, 4, 4, 4 - 9);
       },
       // Column 4 and row 4 hold the centre: the two radii.
       {"....###..", "....#bb#.", "....#bbb#", "....#bbb#", "....#####", ".........", ".........", ".........",
        "........."}},
      {"line_leaves_out_last_pixel", 8, 3,
       [](DrawContext& dc) {
         move_to(dc, 1, 1);
         line_to(dc, 6, 1);
       },
       {"........", ".#####..", "........"}},
      {"line_diagonal_and_back", 6, 6,
       [](DrawContext& dc) {
         move_to(dc, 0, 0);
         line_to(dc, 5, 5);
         // The first line leaves out (5, 5), and this one starts there and draws it, so joined
         // lines have no gap. Only the final end point (5, 0) stays white.
         line_to(dc, 5, 0);
       },
       {"#.....", ".#...#", "..#..#", "...#.#", "....##", ".....#"}},
      {"line_shallow", 8, 4,
       [](DrawContext& dc) {
         move_to(dc, 0, 0);
         // Each column takes the nearest row: at x = 2 the line is at 6/7, so it is already in row
         // 1.
         line_to(dc, 7, 3);
       },
       {"##......", "..##....", "....##..", "......#."}},
      {"line_dashed_8_on_8_off", 20, 1,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Dash, 0);
         move_to(dc, 0, 0);
         line_to(dc, 20, 0);
       },
       {"########........####"}},
      {"line_dotted_2_on_2_off", 12, 1,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Dot, 0);
         move_to(dc, 0, 0);
         line_to(dc, 11, 0);
       },
       {"##..##..##.."}},
      {"line_width_2_flat_caps", 8, 5,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Solid, 2);
         move_to(dc, 1, 2);
         // The ends are not extended: the stroke is exactly 5 long, in the rows on either side of
         // y = 2.
         line_to(dc, 6, 2);
       },
       {"........", ".#####..", ".#####..", "........", "........"}},
      {"line_width_4_vertical", 7, 6,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Solid, 4);
         move_to(dc, 3, 1);
         line_to(dc, 3, 5);
       },
       {".......", ".####..", ".####..", ".####..", ".####..", "......."}},
      {"polyline_width_2_mitre_join", 8, 8,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Solid, 2);
         begin_path(dc);
         move_to(dc, 1, 6);
         line_to(dc, 5, 6);
         line_to(dc, 5, 1);
         end_path(dc);
         // Pixel (5, 6) lies past the end of both segments, since one stops at x = 5 and the other
         // at y = 6. Only the mitre join fills it.
         stroke_path(dc);
       },
       {"........", "....##..", "....##..", "....##..", "....##..", ".#####..", ".#####..", "........"}},
      {"polygon_filled_excludes_right_and_bottom", 7, 7,
       [](DrawContext& dc) {
         dc.pen = pen(PenDash::Null, 0);
         dc.brush = solid(kBlue);
         begin_path(dc);
         move_to(dc, 1, 1);
         line_to(dc, 5, 1);
         line_to(dc, 5, 5);
         line_to(dc, 1, 5);
         end_path(dc);
         stroke_and_fill_path(dc);
       },
       {".......", ".bbbb..", ".bbbb..", ".bbbb..", ".bbbb..", ".......", "......."}},
      {"polygon_outline_closes_the_figure", 7, 7,
       [](DrawContext& dc) {
         dc.brush = null_brush();
         begin_path(dc);
         move_to(dc, 1, 1);
         line_to(dc, 5, 1);
         line_to(dc, 5, 5);
         line_to(dc, 1, 5);
         end_path(dc);
         // Only three sides were given; the fourth, down column 1, comes from closing the figure
         // here.
         stroke_and_fill_path(dc);
       },
       {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}},
  };
  return all;
}

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, MatchesPicture) {
  const CoverageCase& c = GetParam();
  Surface s(c.width, c.height);
  s.fill(kWhite);
  // Origin (0, 0) and a clip of the whole surface make the coordinates in the cases equal to
  // surface pixels.
  DrawContext dc(&s, 0, 0, s.bounds());
  c.draw(dc);
  EXPECT_EQ(picture(s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Coverage, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

// Two squares wound the same way, overlapping: the alternate rule leaves the overlap empty,
// the winding rule fills it.
TEST(PolygonFillMode, OverlapDependsOnRule) {
  for (PolyFillMode mode : {PolyFillMode::Alternate, PolyFillMode::Winding}) {
    Surface s(8, 8);
    s.fill(kWhite);
    DrawContext dc(&s, 0, 0, s.bounds());
    dc.pen = pen(PenDash::Null, 0);
    dc.brush = solid(kBlack);
    dc.poly_fill_mode = mode;
    begin_path(dc);
    for (int offset : {0, 3}) {
      move_to(dc, offset, offset);
      line_to(dc, offset + 5, offset);
      line_to(dc, offset + 5, offset + 5);
      line_to(dc, offset, offset + 5);
      // Returning to the start closes this square before the next move_to begins another figure in
      // the same path.
      line_to(dc, offset, offset);
    }
    end_path(dc);
    ASSERT_TRUE(stroke_and_fill_path(dc));
    // The squares span 0 to 5 and 3 to 8, so pixels 3 and 4 lie in both. Their winding count is 2:
    // even, hence outside under Alternate, but not zero, hence inside under Winding.
    const ColorValue overlap = mode == PolyFillMode::Winding ? kBlack : kWhite;
    EXPECT_EQ(s.pixel(3, 3), overlap);
    EXPECT_EQ(s.pixel(4, 4), overlap);
    EXPECT_EQ(s.pixel(1, 1), kBlack);
    EXPECT_EQ(s.pixel(7, 7), kBlack);
    EXPECT_EQ(s.pixel(6, 1), kWhite);
  }
}

TEST(Paths, NeedClosingBeforeUse) {
  Surface s(4, 4);
  DrawContext dc(&s, 0, 0, s.bounds());
  EXPECT_FALSE(stroke_path(dc));
  begin_path(dc);
  move_to(dc, 0, 0);
  line_to(dc, 3, 0);
  EXPECT_EQ(s.pixel(0, 0), 0u) << "an open path records instead of drawing";
  s.fill(kWhite);
  end_path(dc);
  EXPECT_TRUE(stroke_path(dc));
  // The line stops short of x = 3, so column 2 is its last pixel.
  EXPECT_EQ(s.pixel(2, 0), kBlack);
  EXPECT_FALSE(stroke_path(dc)) << "stroking consumes the path";
}

TEST(Paths, MoveToReportsPreviousPosition) {
  DrawContext dc;
  move_to(dc, 3, 4);
  PixelPoint previous;
  move_to(dc, 7, 8, &previous);
  EXPECT_EQ(previous.x, 3);
  EXPECT_EQ(previous.y, 4);
  line_to(dc, 1, 2);  // no surface: nothing drawn, but the position moves
  EXPECT_EQ(dc.current.x, 1);
  EXPECT_EQ(dc.current.y, 2);
}

// Pattern brushes tile from the surface origin, not from the context's origin, and are opaque.
TEST(PatternBrush, TilesFromSurfaceOriginAndPaintsBothColours) {
  Surface s(16, 4);
  s.fill(kBlue);
  DrawContext dc(&s, 3, 1, s.bounds());
  dc.text_color = kBlack;
  dc.background_color = kRed;
  Brush b{BrushStyle::Pattern8x8, 0, {0x0F, 0xF0, 0xAA, 0x55, 0, 0, 0, 0}};
  // With the origin at (3, 1) this rectangle is the whole surface, 0 to 16 by 0 to 4. Tiling from
  // the context's origin would shift the pattern by 3 columns and 1 row.
  fill_rect(dc, {-3, -1, 13, 3}, b);
  const std::vector<std::string> expected = {"####rrrr####rrrr", "rrrr####rrrr####", "r#r#r#r#r#r#r#r#",
                                             "#r#r#r#r#r#r#r#r"};
  // A set bit shows the background colour and a clear bit the text colour, highest bit leftmost:
  // 0x0F gives "####rrrr". No blue from the ground may remain.
  EXPECT_EQ(picture(s), expected);
}

TEST(PatternBrush, AllOnesShowsBackgroundAllZerosForeground) {
  for (std::uint8_t bits : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
    Surface s(10, 10);
    s.fill(kWhite);
    DrawContext dc(&s, 0, 0, s.bounds());
    dc.text_color = kBlack;
    dc.background_color = kRed;
    dc.pen = pen(PenDash::Null, 0);
    dc.brush = Brush{BrushStyle::Pattern8x8, 0, {bits, bits, bits, bits, bits, bits, bits, bits}};
    draw_ellipse(dc, 0, 0, 10, 10);
    const ColorValue want = bits == 0xFF ? kRed : kBlack;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const ColorValue c = s.pixel(x, y);
        ASSERT_TRUE(c == want || c == kWhite) << x << "," << y;
      }
    // The loop above would also accept an untouched white surface; the centre pixel proves that
    // the ellipse was painted.
    EXPECT_EQ(s.pixel(5, 5), want);
  }
}

}  // namespace
