// breadthwalk's driver: reads a graph from the console and narrates a breadth-first search over
// it from vertex 0.
#pragma once

#include "framework/framework_fwd.h"
#include "programs/graph/graph_input.h"

// Reads the graph, sends the search, then sends "WAIT" forever. The process ends through
// program_exit only.
[[noreturn]] void run_breadth_first(AlgoAnimator& animator);
