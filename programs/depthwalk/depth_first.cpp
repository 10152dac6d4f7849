// The depth-first search driver: console input, the events it sends, and the search itself.
#include "programs/depthwalk/depth_first.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/events/algo_animator.h"
#include "framework/shell/print.h"

namespace {

struct Graph {
  int num_vertices;
  struct { double x, y; } locations[MAX_VERTICES];
  int adjacency[MAX_VERTICES][MAX_VERTICES];
  int visit_order[MAX_VERTICES];
  int visit_count;
};

Graph graph;
AlgoAnimator* animator = nullptr;

const char* skip_blanks(const char* text) {
  while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// One "%lf" field: 1 when a usable location value was read (end moved past it), 0 otherwise.
int scan_location_value(const char* text, const char** end, double* value) {
  char* stop = nullptr;
  const double read = std::strtod(text, &stop);
  if (stop == text || !std::isfinite(read) || std::fabs(read) > MAX_LOCATION_MAGNITUDE) return 0;
  *value = read;
  *end = stop;
  return 1;
}

}  // namespace

int scan_int_line(const char* line, int* value) {
  const char* text = skip_blanks(line);
  if (*text == '\0') return -1;
  char* stop = nullptr;
  errno = 0;
  const long long read = std::strtoll(text, &stop, 10);
  if (stop == text) return 0;
  // strtoll saturates on overflow; bring that and anything else beyond int to int's ends, so a
  // huge count is simply too many and a huge matrix entry is an edge.
  *value = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : static_cast<int>(read);
  return 1;
}

int scan_location_line(const char* line, double* x, double* y) {
  const char* text = skip_blanks(line);
  if (*text == '\0') return -1;
  if (scan_location_value(text, &text, x) == 0) return 0;
  return 1 + scan_location_value(text, &text, y);
}

void dfs_visit(int vertex) {
  ++graph.visit_count;
  animator->SendAlgoEvt("VISIT", vertex, graph.visit_count);
  graph.visit_order[vertex] = graph.visit_count;
  for (int i = 0; i < graph.num_vertices; ++i) {
    if (graph.adjacency[vertex][i] != 0 && graph.visit_order[i] == 0) {
      dfs_visit(i);
      animator->SendAlgoEvt("BACKTRACK", vertex);
    }
  }
  animator->SendAlgoEvt("DONE", vertex);
}

void run_depth_first(AlgoAnimator& the_animator) {
  animator = &the_animator;
  std::memset(&graph, 0, sizeof graph);

  the_animator.AlgoEvtRegister("INIT", "s");
  the_animator.AlgoEvtRegister("VERTEX", "dff");
  the_animator.AlgoEvtRegister("EDGE", "ddd");
  the_animator.AlgoEvtRegister("NEW_COMP", "dd");
  the_animator.AlgoEvtRegister("END_COMP", nullptr);
  the_animator.AlgoEvtRegister("VISIT", "dd");
  the_animator.AlgoEvtRegister("BACKTRACK", "d");
  the_animator.AlgoEvtRegister("DONE", "d");
  the_animator.AlgoEvtRegister("WAIT", nullptr);

  console_print("You should use an input file for this program\n\n");
  console_print("How many vertices?\n");
  scan_int_line(console_read_line(), &graph.num_vertices);
  if (graph.num_vertices > MAX_VERTICES) {
    console_print("Too many vertices.  Try a smaller number.\n");
    program_exit(0);
  }
  // A negative count reads no vertex and no matrix entry, as 0 does.
  const int count = graph.num_vertices < 0 ? 0 : graph.num_vertices;
  graph.num_vertices = count;

  the_animator.SendAlgoEvt("INIT", "Depth First Search");

  console_print("Enter the locations\n");
  for (int i = 0; i < count; ++i) {
    scan_location_line(console_read_line(), &graph.locations[i].x, &graph.locations[i].y);
    the_animator.SendAlgoEvt("VERTEX", i, graph.locations[i].x, graph.locations[i].y);
  }

  console_print("Enter the adjacency matrix, one element per line, in row-major order\n");
  int edge = 0;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      scan_int_line(console_read_line(), &graph.adjacency[i][j]);
      if (graph.adjacency[i][j] != 0) {
        the_animator.SendAlgoEvt("EDGE", edge, i, j);
        ++edge;
      }
    }
  }

  graph.visit_count = 0;
  for (int i = 0; i < count; ++i) graph.visit_order[i] = 0;
  for (int i = 0; i < count; ++i) {
    if (graph.visit_order[i] != 0) continue;
    the_animator.SendAlgoEvt("NEW_COMP", i, graph.visit_count);
    dfs_visit(i);
    the_animator.SendAlgoEvt("END_COMP");
  }

  for (;;) the_animator.SendAlgoEvt("WAIT");
}
