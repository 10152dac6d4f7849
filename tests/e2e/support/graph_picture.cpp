// Reading a graph input file the way the search programs do, and checking view screenshots
// against the search's outcome.
#include "tests/e2e/support/graph_picture.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <optional>
#include <sstream>

#include "tests/e2e/support/program_run.h"
#include "tests/support/picture_difference.h"

namespace e2e {
namespace {

// Builds the outcome a search should have and judges screenshots by it. parse_graph gives vertices
// that are all unreached, one of the two reach functions marks them, and final_picture_problem
// looks for each one at its projected place in the shot. The marking has to come first, because an
// unmarked vertex is expected to be an open ring. A second path ignores the graph and compares the
// whole drawing area with a reference picture, once or repeatedly until a timeout. Both paths
// locate the drawing area from the shot's size, so a shot must cover exactly the view's client
// area.
int nearest(double v) { return static_cast<int>(v > 0 ? v + 0.5 : v - 0.5); }

bool is_black(platform::ColorValue c) { return c == platform::rgb(0, 0, 0); }

bool is_green(platform::ColorValue c) {
  return platform::red_of(c) < 80 && platform::green_of(c) > 200 && platform::blue_of(c) < 80;
}

// Marks v before looking at its row, so cycles and self-loops end the recursion. Only row v is
// read, so an entry [v][i] leads from v to i and not back.
void visit_depth_first(Graph& g, int v) {
  g.vertices[v].reached = true;
  for (std::size_t i = 0; i < g.vertices.size(); ++i) {
    if (g.adjacency[v][i] != 0 && !g.vertices[i].reached) visit_depth_first(g, static_cast<int>(i));
  }
}

}  // namespace

Graph parse_graph(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  Graph g;
  int count = 0;
  if (std::getline(in, line)) count = std::atoi(line.c_str());
  if (count < 0) count = 0;
  g.vertices.resize(count);
  g.adjacency.assign(count, std::vector<int>(count, 0));
  for (GraphVertex& v : g.vertices) {
    if (!std::getline(in, line)) break;
    std::istringstream(line) >> v.x >> v.y;
  }
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      if (!std::getline(in, line)) return g;
      g.adjacency[i][j] = std::atoi(line.c_str());
    }
  }
  return g;
}

void reach_depth_first(Graph& graph) {
  for (std::size_t v = 0; v < graph.vertices.size(); ++v) {
    if (!graph.vertices[v].reached) visit_depth_first(graph, static_cast<int>(v));
  }
}

// A vertex is marked when it is queued, not when it is taken out, so it enters the queue at most
// once.
void reach_breadth_first(Graph& graph) {
  if (graph.vertices.empty()) return;
  std::deque<int> queue = {0};
  graph.vertices[0].reached = true;
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    for (std::size_t i = 0; i < graph.vertices.size(); ++i) {
      if (graph.adjacency[a][i] != 0 && !graph.vertices[i].reached) {
        graph.vertices[i].reached = true;
        queue.push_back(static_cast<int>(i));
      }
    }
  }
}

bool shows_reference(const platform::Surface& shot, const platform::Surface& reference) {
  const DrawingArea a = DrawingArea::of_view(shot.width(), shot.height());
  // The sizes must agree before any pixel is compared: a 402 by 450 shot has a 400 by 400 drawing
  // area, because the border takes 2 and the button strip 48.
  if (a.width != reference.width() || a.height != reference.height()) return false;
  platform::Surface area(a.width, a.height);
  platform::copy_surface_area(area, 0, 0, a.width, a.height, shot, a.left, a.top, area.bounds());
  return picture::same(area, reference);
}

std::string wait_for_reference(unsigned long view, const platform::Surface& reference, int timeout_ms,
                               const std::string& name) {
  std::optional<platform::Surface> last;
  const auto shown = shoot_until(
      view,
      [&](const platform::Surface& shot) {
        // shoot_until returns nothing on a timeout, so the latest shot is saved here for the
        // failure message.
        last = shot;
        return shows_reference(shot, reference);
      },
      timeout_ms);
  if (shown) return "";
  return last ? keep_shot(*last, name) : std::string("no shot at all");
}

std::string final_picture_problem(const platform::Surface& shot, const std::vector<GraphVertex>& vertices,
                                  const World& world) {
  const DrawingArea area = DrawingArea::of_view(shot.width(), shot.height());
  if (area.width <= 0 || area.height <= 0) return "the view window has no drawing area";
  auto inside = [&](int x, int y) {
    return x >= area.left && y >= area.top && x < area.left + area.width && y < area.top + area.height;
  };
  std::ostringstream problems;
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    // World y grows upwards and pixel y downwards, hence ury - y below. In a 400 by 400 area with
    // the default world, (0.25, 0.25) lands at (101, 301), border included.
    const int cx = area.left + nearest(area.width * (vertices[v].x - world.llx) / (world.urx - world.llx));
    const int cy = area.top + nearest(area.height * (world.ury - vertices[v].y) / (world.ury - world.lly));
    // Within 3 pixels of the centre, well inside the circle's radius of 0.015 world units: a
    // disc is black throughout, a ring is open there (only edge ends cross it).
    int all = 0, black = 0;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        // The full disc has 29 pixels; those beyond the drawing area count neither as expected nor
        // as black.
        if (dx * dx + dy * dy > 9 || !inside(cx + dx, cy + dy)) continue;
        ++all;
        black += is_black(shot.pixel(cx + dx, cy + dy)) ? 1 : 0;
      }
    }
    if (all == 0) continue;  // out of sight
    // The rim: black near most of eight points around the ellipse that the circle becomes when
    // the two axes have different scales.
    const double rx = 0.015 * area.width / (world.urx - world.llx);
    const double ry = 0.015 * area.height / (world.ury - world.lly);
    int rim_points = 0, rim_black = 0;
    for (int k = 0; k < 8; ++k) {
      const int px = nearest(cx + rx * std::cos(k * std::numbers::pi / 4)), py = nearest(cy - ry * std::sin(k * std::numbers::pi / 4));
      if (!inside(px, py)) continue;
      ++rim_points;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) found = is_black(shot.pixel(px + dx, py + dy));
      }
      rim_black += found ? 1 : 0;
    }
    // At least three quarters of the visible rim points must be black: 6 of 8, or 4 of 5. With no
    // rim point in sight, 0 < 0 is false and the rim passes.
    if (rim_black * 4 < rim_points * 3) {
      problems << "vertex " << v << " at (" << cx << ", " << cy << ") has no black rim; ";
    } else if (vertices[v].reached && black != all) {
      problems << "vertex " << v << " at (" << cx << ", " << cy << ") is not a black disc; ";
    } else if (!vertices[v].reached && black * 2 > all) {
      // Edge ends may darken part of an open ring, so up to half is tolerated: 14 black pixels of
      // 29 pass, 15 do not.
      problems << "vertex " << v << " at (" << cx << ", " << cy << ") is filled but never reached; ";
    }
  }
  if (green_spot(shot).count > 0) problems << "the cursor is shown; ";
  return problems.str();
}

GreenSpot green_spot(const platform::Surface& shot) {
  const DrawingArea area = DrawingArea::of_view(shot.width(), shot.height());
  GreenSpot spot;
  double sx = 0, sy = 0;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (!is_green(shot.pixel(x, y))) continue;
      ++spot.count;
      sx += x;
      sy += y;
    }
  }
  if (spot.count > 0) {
    spot.x = sx / spot.count;
    spot.y = sy / spot.count;
  }
  return spot;
}

}  // namespace e2e
