// What a graph program's view window should show: the graph read from an input file as the
// programs read it, which vertices a search reaches, and checks of a screenshot of the view
// window against that (black discs, open rings, no cursor) for a given world window.
#pragma once

#include <string>
#include <vector>

#include "platform/raster/surface.h"

namespace e2e {

// The layout unit sizes the system fonts give (8 by 16 pixels).
constexpr int kCharWidth = 8;
constexpr int kCharHeight = 16;

struct GraphVertex {
  double x = 0, y = 0;
  bool reached = false;  // ends a black disc; otherwise it stays a ring
};

struct World {
  double llx = 0, lly = 0, urx = 1, ury = 1;
};

// The graph in an input file of well-formed lines: count, "x y" lines, matrix entries.
struct Graph {
  std::vector<GraphVertex> vertices;
  std::vector<std::vector<int>> adjacency;
};
Graph parse_graph(const std::string& text);
// Marks what a depth-first search (every vertex) or a breadth-first search from vertex 0 along
// the rows (only those reachable) reaches.
void reach_depth_first(Graph& graph);
void reach_breadth_first(Graph& graph);

// A view window's client area as shot: the drawing area lies inside its 1-pixel border, above the
// button strip of three character heights.
struct DrawingArea {
  int left = 1, top = 1, width = 0, height = 0;
  static DrawingArea of_view(int client_width, int client_height) {
    return {1, 1, client_width - 2, client_height - 3 * kCharHeight - 2};
  }
};

// Whether a view window's shot shows exactly the reference picture in its drawing area.
bool shows_reference(const platform::Surface& view_shot, const platform::Surface& reference);
// Screenshots the view window until it shows the reference picture: "" once it does, else
// where the last shot was kept (named after name) for the failure message.
std::string wait_for_reference(unsigned long view, const platform::Surface& reference, int timeout_ms,
                               const std::string& name);

// Empty when the shot shows every vertex as its search leaves it (reached ones black discs,
// the others rings) and no green cursor; otherwise what is wrong, for the failure message.
std::string final_picture_problem(const platform::Surface& view_shot, const std::vector<GraphVertex>& vertices,
                                  const World& world = {});
// Pixels of the cursor's green in the drawing area, and their centre (x, y); count 0 if none.
struct GreenSpot {
  int count = 0;
  double x = 0, y = 0;
};
GreenSpot green_spot(const platform::Surface& view_shot);

}  // namespace e2e
