// The graph view of the search programs: vertices as rings that turn gray when visited and
// black when done, edges as thin lines, and a green cursor that travels with the search.
#pragma once

#include "framework/core/view.h"
#include "framework/framework_fwd.h"

// The object table's three regions.
constexpr int GRAPH_VERTEX_SLOTS = 200;       // entries 0..199: the Circle of vertex v at v
constexpr int GRAPH_EDGE_NUMBER_BASE = 200;   // entries 200..699: the Line of edge number k
constexpr int GRAPH_EDGE_NUMBER_SLOTS = 500;
constexpr int GRAPH_EDGE_PAIR_BASE = 700;     // entries 700..10699: the Line between a and b,
constexpr int GRAPH_EDGE_PAIR_STRIDE = 100;   // at 700 + a * 100 + b and 700 + b * 100 + a
constexpr int GRAPH_OBJECT_SLOTS = 10700;

constexpr double GRAPH_VERTEX_RADIUS = 0.015;
constexpr double GRAPH_CURSOR_START_X = 0.1;
constexpr double GRAPH_CURSOR_START_Y = 0.1;
constexpr double GRAPH_CURSOR_STEP = 0.01;  // world length of one frame of cursor travel

class GraphView : public View {
 public:
  GraphView() = default;

  // Each handler schedules its animation at `time` and returns how many frames to animate.
  // Before Init opened the view, and for vertices without a circle, they do nothing and
  // return 0.
  int Init(const char* title);
  int Vertex(int vertex, double x, double y);
  int Edge(int edge, int from, int to);
  int NewComp(int vertex);
  int Visit(int vertex);
  int Backtrack(int vertex);
  int Done(int vertex);
  int EndComp();

  // The Circle of a vertex, or null when there is none (never created, or out of range).
  AnimObject* VertexCircle(int vertex) const;

  AnimObject* cursor = nullptr;
  // Entries belong to the view through its object lists; the table only finds them.
  AnimObject* objects[GRAPH_OBJECT_SLOTS] = {};

 private:
  // Programs the cursor's stepped path to the vertex's center at `time`; its length, or 0
  // when there is no such vertex.
  int MoveCursorTo(AnimObject* circle);
  // Programs one "VIS" on the cursor when it is not already in the wanted state.
  int SetCursorShown(bool shown);
};
