// The depth-first search driver: every vertex not yet reached starts a search tree of its own,
// explored along the rows of the matrix.
#include "programs/depthwalk/depth_first.h"

#include "framework/events/algo_animator.h"

namespace {

struct Search {
  GraphInput graph;
  int visit_order[MAX_VERTICES];  // 0: not visited yet, else the visit number from 1
  int visit_count;
};

Search search;
AlgoAnimator* animator = nullptr;

}  // namespace

void dfs_visit(int vertex) {
  ++search.visit_count;
  animator->SendAlgoEvt("VISIT", vertex, search.visit_count);
  search.visit_order[vertex] = search.visit_count;
  for (int i = 0; i < search.graph.num_vertices; ++i) {
    if (search.graph.adjacency[vertex][i] != 0 && search.visit_order[i] == 0) {
      dfs_visit(i);
      animator->SendAlgoEvt("BACKTRACK", vertex);
    }
  }
  animator->SendAlgoEvt("DONE", vertex);
}

void run_depth_first(AlgoAnimator& the_animator) {
  animator = &the_animator;
  read_graph(the_animator, "Depth First Search", search.graph);
  const int count = search.graph.num_vertices;

  search.visit_count = 0;
  for (int i = 0; i < MAX_VERTICES; ++i) search.visit_order[i] = 0;
  for (int i = 0; i < count; ++i) {
    if (search.visit_order[i] != 0) continue;
    the_animator.SendAlgoEvt("NEW_COMP", i, search.visit_count);
    dfs_visit(i);
    the_animator.SendAlgoEvt("END_COMP");
  }

  for (;;) the_animator.SendAlgoEvt("WAIT");
}
