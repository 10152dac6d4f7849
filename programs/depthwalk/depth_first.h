// depthwalk's driver: reads a graph from the console and narrates a depth-first search over it.
#pragma once

#include "framework/framework_fwd.h"
#include "programs/graph/graph_input.h"

// Reads the graph, sends the search, then sends "WAIT" forever. The process ends through
// program_exit only.
[[noreturn]] void run_depth_first(AlgoAnimator& animator);

// The recursive visit of run_depth_first's search.
void dfs_visit(int vertex);
