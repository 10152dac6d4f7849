// depthwalk's main routine: the program's one animator, driven by the depth-first search.
#include "framework/shell/program_main.h"
#include "programs/depthwalk/depth_first.h"
#include "programs/graph/graph_animator.h"

namespace {

// The one animator of the process. It is made on first use rather than at namespace scope:
// its construction sets up the whole device layer, whose own process-wide tables live in other
// files and may not be initialised yet while static objects are still being constructed.
// Start-up has set up run control by the time program_main runs, so nothing is missed.
GraphAnimator& the_animator() {
  static GraphAnimator animator;
  return animator;
}

}  // namespace

int program_main(int, char**) { run_depth_first(the_animator()); }
