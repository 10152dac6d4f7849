// timequery's driver: asks for a seed and narrates 49 clock ticks of queries on a super cache
// of time-stamped records as algorithm events.
#pragma once

#include "framework/framework_fwd.h"

// The introduction, one console_print each, in order.
constexpr int INTRODUCTION_LINE_COUNT = 43;
extern const char* const INTRODUCTION[INTRODUCTION_LINE_COUNT];

// The seed when the typed line holds no number: the one a generator starts from unseeded.
constexpr int DEFAULT_SEED = 1;
// A queried column of 8 (a first draw of 32767) is taken as the last column instead.
constexpr int LAST_COLUMN = 7;
// The query time of a query that has been launched: past the clock's last value.
constexpr int QUERY_LAUNCHED = 49;

// "Init", "Input", "Ready", "Clock", "Colors", "Query" and "WAIT", in that order.
void register_query_events(AlgoAnimator& animator);
void print_introduction();
// Reads the seed as "%d" would, but defined for every line: a number beyond int saturates
// at int's ends. Returns 1 when the line held a number (stored in seed), else 0 (seed kept).
int parse_seed(const char* line, int* seed);
// Prompts for the seed and reads one console line.
int read_seed();
// Everything from seeding to the last clock tick: "Init", "Ready", the records, the ticks
// with their colours and queries. Returns after clock value 48.
void simulate_queries(AlgoAnimator& animator, int seed);
// The whole driver: registration, introduction, seed, simulation, then "WAIT" forever. The
// process ends through program_exit only.
[[noreturn]] void run_time_queries(AlgoAnimator& animator);
