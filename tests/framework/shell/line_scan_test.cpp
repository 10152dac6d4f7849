// The "%d" reading of typed console lines: counts, matrix entries and seeds come through it.
#include "framework/shell/line_scan.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
