// timequery's main routine and its one process-wide animator.
#include "framework/shell/program_main.h"
#include "programs/timequery/query_animator.h"
#include "programs/timequery/time_query.h"

namespace {

// The one animator of the process, made on first use: its construction sets up run control and
// the whole device layer, whose process-wide tables live in other files and may not be
// initialised yet while static objects are still being constructed. Start-up has set up run
// control by the time program_main runs, so nothing is missed.
QueryAnimator& the_animator() {
  static QueryAnimator animator;
  return animator;
}

}  // namespace

int program_main(int, char**) { run_time_queries(the_animator()); }
