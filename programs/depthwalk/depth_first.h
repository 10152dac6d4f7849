// depthwalk's driver: reads a graph from the console and narrates a depth-first search over it.
#pragma once

class AlgoAnimator;

constexpr int MAX_VERTICES = 100;
// Locations are world coordinates; the view shows 0 to 1. A typed value that is not a number,
// infinite, or farther out than this is taken as a value that does not scan.
constexpr double MAX_LOCATION_MAGNITUDE = 1000.0;

// Registers the events, reads the graph, sends the search, then sends "WAIT" forever. The
// process ends through program_exit only.
[[noreturn]] void run_depth_first(AlgoAnimator& animator);

// The recursive visit of run_depth_first's search.
void dfs_visit(int vertex);

// Line parsers with the results of a "%d" and a "%lf %lf" scan (fields assigned, or -1 for a line
// with nothing on it); targets without a match keep their values. Unlike a scan, they are defined
// for every input: integers beyond int saturate, and locations must be finite and within
// MAX_LOCATION_MAGNITUDE.
int scan_int_line(const char* line, int* value);
int scan_location_line(const char* line, double* x, double* y);
