// The graph programs' shared start: their event registrations and the typed graph (vertex count,
// locations, adjacency matrix), announced as VERTEX and EDGE events while it is read.
#pragma once

#include "framework/framework_fwd.h"
#include "framework/shell/line_scan.h"

constexpr int MAX_VERTICES = 100;
struct GraphLocation {
  double x;
  double y;
};

// The graph as typed. Process-wide in each program, so it starts zeroed.
struct GraphInput {
  int num_vertices;  // 0..MAX_VERTICES once read
  GraphLocation locations[MAX_VERTICES];
  int adjacency[MAX_VERTICES][MAX_VERTICES];  // row-major; nonzero at [i][j]: an edge i -> j
};

// Registers the nine events of the graph view in their fixed order; the names and signatures
// are the contract between the drivers and the view.
void register_graph_events(AlgoAnimator& animator);

// Registers the events, prompts for and reads the vertex count (a count above MAX_VERTICES ends
// the program with exit code 0 before any event), sends "INIT" with the title, then reads the
// locations (one "VERTEX" each) and the matrix, one entry per line (one "EDGE" per nonzero
// entry, numbered from 0). A count that is negative or does not scan reads as 0. The graph is
// cleared first.
void read_graph(AlgoAnimator& animator, const char* title, GraphInput& graph);
