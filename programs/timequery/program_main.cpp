// timequery's main routine and its one process-wide animator.
#include "framework/shell/program_main.h"
#include "programs/timequery/query_animator.h"
#include "programs/timequery/time_query.h"

namespace {

// Built before start-up runs; its construction sets up run control and the graphics layer.
QueryAnimator the_animator;

}  // namespace

int program_main(int, char**) { run_time_queries(the_animator); }
