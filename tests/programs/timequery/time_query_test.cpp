// timequery's driver: its generator, the seed line, the introduction and the events it sends.
#include "programs/timequery/time_query.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/shell/print.h"
#include "programs/timequery/query_random.h"
#include "tests/programs/timequery/event_log.h"
#include "tests/support/console_text.h"

namespace {

// The generator is free functions that keep their state between calls, so a test has to seed it
// before it can expect fixed numbers. These five values pin the exact sequence, on which every
// seed-specific expectation below depends.
TEST(QueryRandom, SequenceFromSeedOne) {
  timequery::srand(1);
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(timequery::rand());
  EXPECT_EQ(drawn, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  // Seeding again starts the same sequence over.
  timequery::srand(1);
  EXPECT_EQ(timequery::rand(), 41);
}

TEST(QueryRandom, SeedsAndDraws) {
  struct Case {
    int seed;
    int n;
    // A draw of U(n) can be n itself, so U(48) has 49 possible results, 0 to 48. The small rand
    // value 41 gives 0 for both 8 and 48; the cases with n = 32767 keep such low draws
    // distinguishable.
    int expected;  // the first draw U(n) after srand(seed)
  };
  for (const Case c : {
           Case{1, 8, 0},                 // rand 41
           Case{1, 48, 0},
           Case{30091, 8, 8},             // rand 32767: n itself
           Case{30091, 48, 48},
           Case{-1, 32767, 35},           // state 2^32 - 1: the seed is taken modulo 2^32
           Case{INT_MIN, 32767, 38},
       }) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " n " << c.n);
    timequery::srand(c.seed);
    EXPECT_EQ(timequery::uniform(c.n), c.expected);
  }
}

TEST(TimeQuerySeed, ParsingTheSeedLine) {
  struct Case {
    const char* line;
    int result;
    int seed;
  };
  // Leading blanks are skipped and anything after the digits is ignored. A number above the
  // prompt's 32767 is still taken, and one too large for an int becomes the nearest int limit.
  for (const Case c : {Case{"30414", 1, 30414}, Case{"  -5 junk", 1, -5}, Case{"70000", 1, 70000},
                       Case{"12abc", 1, 12}, Case{"abc", 0, 99}, Case{"", 0, 99}, Case{" \t", 0, 99},
                       Case{"99999999999", 1, INT_MAX}, Case{"-99999999999", 1, INT_MIN}}) {
    SCOPED_TRACE(c.line);
    // 99 is a marker: on a line without a number the parse must return 0 and leave the seed
    // untouched.
    int seed = 99;
    EXPECT_EQ(parse_seed(c.line, &seed), c.result);
    EXPECT_EQ(seed, c.seed);
  }
}

// Events must be registered before the driver sends them. Each call uses a fresh log, so two runs
// can be compared from their first event.
std::vector<LoggedEvent> run_driver(int seed) {
  EventLog log;
  register_query_events(log);
  simulate_queries(log, seed);
  return log.events;
}

// LoggedEvent has no comparison operator, so runs are compared as text, which also makes a failure
// readable.
std::vector<std::string> texts(const std::vector<LoggedEvent>& events) {
  std::vector<std::string> out;
  for (const LoggedEvent& e : events) out.push_back(event_text(e));
  return out;
}

TEST(TimeQueryDriver, SameSeedSameEvents) {
  EXPECT_EQ(texts(run_driver(1967)), texts(run_driver(1967)));
  EXPECT_NE(texts(run_driver(1967)), texts(run_driver(1968)));
}

// Walks the events of one run and checks their order and values against the simulation's
// rules; the query times and the column come back for the seed-specific checks.
void check_run(const std::vector<LoggedEvent>& events, int* column, std::vector<int>* queryClocks) {
  std::size_t at = 0;
  auto next = [&]() -> const LoggedEvent& {
    // Past the end, next() hands out this placeholder, so a run that is too short fails a
    // comparison instead of reading beyond the vector. It is static because a reference to it is
    // returned.
    static const LoggedEvent none{"<end>"};
    return at < events.size() ? events[at++] : none;
  };
  // A failing ASSERT leaves only check_run, not the test that called it, so the caller must cope
  // with an unset column or too few query clocks.
  ASSERT_EQ(next().name, "Init");
  const LoggedEvent& ready = next();
  ASSERT_EQ(ready.name, "Ready");
  ASSERT_GE(ready.a, 0);
  ASSERT_LE(ready.a, 7);
  *column = ready.a;

  int timeNumbers[8][4];
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 4; ++r) {
      const LoggedEvent& e = next();
      // With one-digit column and row the prefix is exactly ten characters: "Input 3 2 17" is cut
      // to "Input 3 2 ", and the drawn number is range-checked separately.
      ASSERT_EQ(event_text(e).substr(0, 10), "Input " + std::to_string(c) + " " + std::to_string(r) + " ");
      ASSERT_GE(e.c, 0);
      ASSERT_LE(e.c, 48);
      timeNumbers[c][r] = e.c;
    }
  }
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 4; ++r) {
      // Only records numbered below 12 get a colour event before the clock starts: 11 has one, 12
      // has none.
      if (timeNumbers[c][r] < 12) {
        ASSERT_EQ(event_text(next()), "Colors " + std::to_string(c) + " " + std::to_string(r) + " 0");
      }
    }
  }
  int queries = 0;
  for (int s = 0; s <= 48; ++s) {
    ASSERT_EQ(event_text(next()), "Clock " + std::to_string(s));
    for (int c = 0; c < 8; ++c) {
      for (int r = 0; r < 4; ++r) {
        ASSERT_EQ(event_text(next()), "Colors " + std::to_string(c) + " " + std::to_string(r) + " " +
                                          std::to_string(s));
      }
    }
    // A query is optional at each tick, so the next event is looked at without consuming it. A
    // second query at the same clock would fail the following "Clock" comparison.
    if (at < events.size() && events[at].name == "Query") {
      ASSERT_EQ(event_text(next()), "Query " + std::to_string(*column) + " " + std::to_string(queries) +
                                        " " + std::to_string(s));
      queryClocks->push_back(s);
      ++queries;
    }
  }
  EXPECT_EQ(at, events.size()) << "events after the last clock tick";
  EXPECT_EQ(queries, 10);
}

TEST(TimeQueryDriver, EventsOfWholeRuns) {
  struct Case {
    int seed;
    int column;     // -1: not checked
    int queryAt48;  // 1 or 0; -1: not checked
  };
  for (const Case c : {Case{1, 0, 0}, Case{30414, 0, 1}, Case{1967, 1, 1}, Case{30091, 7, 0},
                       Case{12345, -1, -1}, Case{-7, -1, -1}, Case{INT_MAX, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    const std::vector<LoggedEvent> events = run_driver(c.seed);
    int column = -1;
    std::vector<int> clocks;
    check_run(events, &column, &clocks);
    if (c.column >= 0) {
      EXPECT_EQ(column, c.column);
    }
    // One query per clock value at most, so the ten query times are distinct.
    EXPECT_EQ(std::set<int>(clocks.begin(), clocks.end()).size(), 10u);
    if (c.queryAt48 >= 0) {
      // The emptiness check keeps back() valid when check_run stopped before it saw a query.
      EXPECT_EQ(!clocks.empty() && clocks.back() == 48, c.queryAt48 == 1);
    }
  }
}

using console_test::console_text;


TEST(TimeQueryConsole, IntroductionPromptAndSeed) {
  console_open(0, 0, 600, 400);
  // Two lines are queued, one for each read_seed call below.
  console_set_input_text("30414\nsomething\n");
  print_introduction();
  EXPECT_EQ(read_seed(), 30414);
  EXPECT_EQ(read_seed(), DEFAULT_SEED);  // a line without a number
  console_set_input_keyboard();

  // The introduction is rebuilt from the array it is printed from, so this comparison covers order
  // and completeness; the fixed strings at the end pin the wording. The typed lines appear after
  // their prompts, and the line without a number brings no second prompt.
  std::string expected;
  for (const char* line : INTRODUCTION) expected += line;
  expected += "enter a number between 0 and 32767:\n30414\nenter a number between 0 and 32767:\nsomething\n";
  EXPECT_EQ(console_text(), expected);
  // The text as users have always read it, odd spellings and trailing blanks included.
  EXPECT_EQ(std::string(INTRODUCTION[0]), "Animation of queries on a cached time sensitive database\n");
  EXPECT_EQ(std::string(INTRODUCTION[3]), "database which has temporaly dependent information records.\n");
  EXPECT_EQ(std::string(INTRODUCTION[34]), "the query result must be poled to determine if an changes have \n");
  EXPECT_EQ(std::string(INTRODUCTION[40]), "which is contained in the super cache,  and is in the set of \n");
  EXPECT_EQ(std::string(INTRODUCTION[42]), "be updated at the time of the next query.\n\n");
}

}  // namespace
