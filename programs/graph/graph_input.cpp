// Reading a typed graph for the search programs: registrations, prompts and the count limit.
#include "programs/graph/graph_input.h"

#include <cstdio>
#include <cstring>

#include "framework/events/algo_animator.h"
#include "framework/shell/print.h"

void register_graph_events(AlgoAnimator& animator) {
  animator.AlgoEvtRegister("INIT", "s");
  animator.AlgoEvtRegister("VERTEX", "dff");
  animator.AlgoEvtRegister("EDGE", "ddd");
  animator.AlgoEvtRegister("NEW_COMP", "dd");
  animator.AlgoEvtRegister("END_COMP", nullptr);
  animator.AlgoEvtRegister("VISIT", "dd");
  animator.AlgoEvtRegister("BACKTRACK", "d");
  animator.AlgoEvtRegister("DONE", "d");
  animator.AlgoEvtRegister("WAIT", nullptr);
}

void read_graph(AlgoAnimator& animator, const char* title, GraphInput& graph) {
  std::memset(&graph, 0, sizeof graph);
  register_graph_events(animator);

  console_print("You should use an input file for this program\n\n");
  console_print("How many vertices?\n");
  scan_int_line(console_read_line(), &graph.num_vertices);
  if (graph.num_vertices > MAX_VERTICES) {
    console_print("Too many vertices.  Try a smaller number.\n");
    // The windows go with the process straight after, before anyone could read the console:
    // the same line on standard error is the one a user can still see.
    std::fputs("Too many vertices.  Try a smaller number.\n", stderr);
    std::fflush(stderr);
    program_exit(0);
  }
  // A negative count reads no vertex and no matrix entry, as 0 does.
  if (graph.num_vertices < 0) graph.num_vertices = 0;
  const int count = graph.num_vertices;

  animator.SendAlgoEvt("INIT", title);

  console_print("Enter the locations\n");
  for (int i = 0; i < count; ++i) {
    scan_location_line(console_read_line(), &graph.locations[i].x, &graph.locations[i].y);
    animator.SendAlgoEvt("VERTEX", i, graph.locations[i].x, graph.locations[i].y);
  }

  console_print("Enter the adjacency matrix, one element per line, in row-major order\n");
  int edge = 0;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      scan_int_line(console_read_line(), &graph.adjacency[i][j]);
      if (graph.adjacency[i][j] != 0) {
        animator.SendAlgoEvt("EDGE", edge, i, j);
        ++edge;
      }
    }
  }
}
