// The "%d" and "%lf %lf" readings of typed console lines: counts, matrix entries, seeds and
// locations come through them.
#include "framework/shell/line_scan.h"

#include <gtest/gtest.h>

namespace {

// A result of 1 means a number was read, 0 that the text starts with none, and -1 that the line is
// empty or blank. The 99 set beforehand must survive both failures. Numbers too big for an int
// stop at its limits: 99999999999 reads as 2147483647.
TEST(LineScan, WhatATypedLineYieldsAsAnInteger) {
  struct Case {
    const char* line;
    int result;
    int value;
  };
  for (const Case c : {Case{"7", 1, 7}, Case{"  -12 34", 1, -12}, Case{"", -1, 99},
                       Case{" \t", -1, 99}, Case{"x1", 0, 99}, Case{"-", 0, 99},
                       Case{"99999999999", 1, 2147483647}, Case{"-99999999999", 1, -2147483647 - 1},
                       Case{"12abc", 1, 12}}) {
    SCOPED_TRACE(c.line);
    int value = 99;
    EXPECT_EQ(scan_int_line(c.line, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

// Each coordinate is stored as it is accepted, so "0.5" changes x and leaves y at 9.
TEST(LineScan, WhatATypedLineYieldsAsALocation) {
  struct Case {
    const char* line;
    int result;
    double x, y;
  };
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
