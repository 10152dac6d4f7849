// The breadth-first search driver: vertices reached from vertex 0 along the rows of the matrix,
// processed in the order in which they were first reached.
#include "programs/breadthwalk/breadth_first.h"

#include "framework/events/algo_animator.h"

namespace {

// A first-in first-out queue of vertices. Each vertex is appended at most once (when it is
// first reached), so one entry per vertex is all the room the queue can ever need.
struct QueueEntry {
  int vertex;
  QueueEntry* next;
};

struct Search {
  GraphInput graph;
  int visit_order[MAX_VERTICES];  // 0: not reached yet, else the visit number from 1
  int visit_count;
  QueueEntry entries[MAX_VERTICES];
  QueueEntry* head;  // next vertex to process
  QueueEntry* tail;  // last vertex added
};

Search search;

void append(int vertex) {
  QueueEntry* entry = &search.entries[vertex];
  entry->vertex = vertex;
  entry->next = nullptr;
  if (search.tail != nullptr) search.tail->next = entry;
  search.tail = entry;
  if (search.head == nullptr) search.head = entry;
}

}  // namespace

void run_breadth_first(AlgoAnimator& animator) {
  read_graph(animator, "Breadth First Search", search.graph);
  const int count = search.graph.num_vertices;

  // Without vertices there is no vertex 0 to start from: no search, only the idle loop.
  if (count > 0) {
    for (int i = 0; i < MAX_VERTICES; ++i) search.visit_order[i] = 0;
    search.visit_order[0] = 1;
    search.visit_count = 1;
    animator.SendAlgoEvt("VISIT", 0, 1);
    search.head = search.tail = nullptr;
    append(0);

    while (search.head != nullptr) {
      const int a = search.head->vertex;
      animator.SendAlgoEvt("NEW_COMP", a, search.visit_count);
      for (int i = 0; i < count; ++i) {
        if (search.graph.adjacency[a][i] != 0 && search.visit_order[i] == 0) {
          ++search.visit_count;
          search.visit_order[i] = search.visit_count;
          animator.SendAlgoEvt("VISIT", i, search.visit_count);
          append(i);
          animator.SendAlgoEvt("BACKTRACK", a);
        }
      }
      search.head = search.head->next;
      if (search.head == nullptr) search.tail = nullptr;
      animator.SendAlgoEvt("END_COMP");
      animator.SendAlgoEvt("DONE", a);
    }
  }

  for (;;) animator.SendAlgoEvt("WAIT");
}
