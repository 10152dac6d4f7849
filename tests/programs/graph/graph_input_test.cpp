// The search programs' location lines: what a typed "x y" line yields.
#include "programs/graph/graph_input.h"

#include <gtest/gtest.h>

namespace {

// Feeds each line to scan_location_line and checks how many leading numbers it accepts; a
// coordinate it refuses keeps its preset 9.
TEST(GraphInputParsing, LocationLines) {
  struct Case {
    const char* line;
    int result;
    double x, y;
  };
  // Magnitude may reach 1000 but not pass it; "1 -inf" keeps the 1 and stops.
  for (const Case c : {Case{"0.25 0.75", 2, 0.25, 0.75}, Case{"1 2 3", 2, 1, 2},
                       Case{"", -1, 9, 9}, Case{"0.5", 1, 0.5, 9}, Case{"nan 1", 0, 9, 9},
                       Case{"1 -inf", 1, 1, 9}, Case{"1e308 0", 0, 9, 9},
                       Case{"1000 -1000", 2, 1000, -1000}, Case{"1000.5 0", 0, 9, 9}}) {
    SCOPED_TRACE(c.line);
    double x = 9, y = 9;
    EXPECT_EQ(scan_location_line(c.line, &x, &y), c.result);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
