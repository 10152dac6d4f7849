// timequery's driver: the introduction, the seed, and the simulation's events in their order.
#include "programs/timequery/time_query.h"

#include "framework/events/algo_animator.h"
#include "framework/shell/line_scan.h"
#include "framework/shell/print.h"
#include "programs/timequery/cache_layout.h"
#include "programs/timequery/query_random.h"

// The wording and spelling are the program's own and are kept as they have always read.
const char* const INTRODUCTION[INTRODUCTION_LINE_COUNT] = {
    "Animation of queries on a cached time sensitive database\n",
    "--------------------------------------------------------\n\n",
    "This simulation attempts to show the effect of passing time on a\n",
    "database which has temporaly dependent information records.\n",
    "(Such as flight departure times for an airline system.)  The \n",
    "idea is that when a query is first made a 'super-cache' is \n",
    "loaded not only with the records that are valid at the time\n",
    "of that query, but all records that will eventually be valid\n",
    "within a given time window.  The super-cache is in the center\n",
    "section of the window represented by a two dimensional array\n",
    "of rectangles.  Each rectangle represents a record and has a\n",
    "'time number' associated with it.  (This might correspond in\n",
    "reality to a departure time, for example.)  As time elapses\n",
    "the number on the clock, shown in the upper right hand corner\n",
    "of the window, grows and the color of the data records in the \n",
    "supercache progresses from white, through shades of green from \n",
    "lighter to darker, and then eventually to black. If a\n",
    "record's time number falls within a given range from the current\n",
    "time forward, in this case 12 units, it is filled with a shade \n",
    "green corresponding to its time number.  If the time shown on \n",
    "the clock has passed the time number of a given record, that\n",
    "record becomes black, and if the time number of a record is\n",
    "not yet valid, it is greater than the current time plus the \n",
    "time window amount, it is shown white.\n\n",
    "Queries are launched at random times by the simulation.  All\n",
    "queries are made on a specific column of data in the super cache\n",
    "chosen at the beginning of the simulation at random.  \n",
    "10 queries are taken in all and lined\n",
    "up at the bottom of the screen.  This allows the user to see how\n",
    "the query results change over time.  Each query is labeled with\n",
    "the time at which it was taken and each record labeled with its\n",
    "time number.\n\n",
    "Each time a query is made, the records in the data base that \n",
    "correspond to the records in the super cache that are a part of\n",
    "the query result must be poled to determine if an changes have \n",
    "been made.  This is shown by a flashing red outline around a\n",
    "rectangle in the data base.  Also, at a random time, a change \n",
    "may be made on any given record in the database.\n",
    "This is represented by a blue rectangle moving into the data \n",
    "base and replacing an old record.  If this changed record is one\n",
    "which is contained in the super cache,  and is in the set of \n",
    "data records which the query produces, then the super cache will\n",
    "be updated at the time of the next query.\n\n",
};

// The letters give the integer arguments that simulate_queries sends with a name: "ddd" stands for
// three, which HandleAlgoEvt reads from intParams[0] to intParams[2]. A null format goes with the
// names sent without arguments. A handler that takes another argument needs its format and its
// SendAlgoEvt calls changed together.
void register_query_events(AlgoAnimator& animator) {
  animator.AlgoEvtRegister("Init", nullptr);
  animator.AlgoEvtRegister("Input", "ddd");
  animator.AlgoEvtRegister("Ready", "d");
  animator.AlgoEvtRegister("Clock", "d");
  animator.AlgoEvtRegister("Colors", "ddd");
  animator.AlgoEvtRegister("Query", "ddd");
  animator.AlgoEvtRegister("WAIT", nullptr);
}

void print_introduction() {
  // Each line is passed as data to "%s", so a percent sign in the text would print as it stands.
  for (const char* line : INTRODUCTION) console_print("%s", line);
}

int parse_seed(const char* line, int* seed) {
  // A null line counts as one without a number and never reaches the scan.
  return line != nullptr && scan_int_line(line, seed) == 1 ? 1 : 0;
}

int read_seed() {
  console_print("enter a number between 0 and 32767:\n");
  int seed = DEFAULT_SEED;
  // The result can be ignored because seed already holds the default, which stays when no number
  // is found.
  parse_seed(console_read_line(), &seed);
  return seed;
}

void simulate_queries(AlgoAnimator& animator, int seed) {
  // All draws come from one sequence: first the column, then the query times, then the time
  // numbers. Reordering or adding a draw changes the simulation that a given seed produces.
  timequery::srand(seed);
  int queryColumn = timequery::uniform(CACHE_COLUMNS);
  // A draw of 32766 gives 7.9998, cut to column 7; only 32767 gives 8.
  if (queryColumn > LAST_COLUMN) queryColumn = LAST_COLUMN;

  // "Init" has to come first, since "Ready" builds the scene only in an open view, and "Input" is
  // ignored until the scene exists.
  animator.SendAlgoEvt("Init");
  animator.SendAlgoEvt("Ready", queryColumn);

  // A repeated time is drawn again at the same index, so the ten times are distinct and at most
  // one query falls due per clock value.
  int queryTimes[QUERY_COUNT];
  int i = 0;
  while (i < QUERY_COUNT) {
    const int t = timequery::uniform(CLOCK_LAST);
    queryTimes[i] = t;
    for (int p = 0; p < i; ++p) {
      // Stepping back cancels the increment below. With i at 3 and a match, i drops to 2 and
      // returns to 3, so slot 3 is drawn again. Earlier entries are distinct, so at most one can
      // match.
      if (queryTimes[p] == t) --i;
    }
    ++i;
  }

  int timeNumbers[CACHE_COLUMNS][CACHE_ROWS];
  for (int c = 0; c < CACHE_COLUMNS; ++c) {
    for (int r = 0; r < CACHE_ROWS; ++r) {
      timeNumbers[c][r] = timequery::uniform(CLOCK_LAST);
      animator.SendAlgoEvt("Input", c, r, timeNumbers[c][r]);
    }
  }

  // Records already inside the time window are green from the start.
  for (int c = 0; c < CACHE_COLUMNS; ++c) {
    for (int r = 0; r < CACHE_ROWS; ++r) {
      // At clock 0 a time number of 11 gets green 14 * 11 + 101 = 255, while 12 is still white,
      // the colour the records are created with.
      if (timeNumbers[c][r] < TIME_WINDOW) animator.SendAlgoEvt("Colors", c, r, 0);
    }
  }

  int queryCount = 0;
  for (int s = 0; s <= CLOCK_LAST; ++s) {
    // The order within a tick matters: the data-base change at clock 25 happens in "Clock", and a
    // query copies its column's colours as they stand, so both must precede "Query".
    animator.SendAlgoEvt("Clock", s);
    for (int c = 0; c < CACHE_COLUMNS; ++c) {
      for (int r = 0; r < CACHE_ROWS; ++r) animator.SendAlgoEvt("Colors", c, r, s);
    }
    for (int q = 0; q < QUERY_COUNT; ++q) {
      // The index q follows the order of drawing, but queryCount follows the order of launch. If
      // the smallest time, say 5, was drawn second, that query is still sent as number 0 and takes
      // the leftmost place.
      if (queryTimes[q] <= s) {
        animator.SendAlgoEvt("Query", queryColumn, queryCount, s);
        ++queryCount;
        // The clock stops at 48, so a time of 49 never falls due again and each query is sent
        // once.
        queryTimes[q] = QUERY_LAUNCHED;
      }
    }
  }
}

void run_time_queries(AlgoAnimator& animator) {
  register_query_events(animator);
  print_introduction();
  // The seed is read before simulate_queries starts, so the prompt is answered before the view
  // opens.
  simulate_queries(animator, read_seed());
  // Each "WAIT" pumps the windows once, so they stay live until the user quits.
  for (;;) animator.SendAlgoEvt("WAIT");
}
