// How a fuzz target reports a broken rule: says which, with the input it concerns when that
// reads well as text, and aborts, so libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void fuzz_check(bool holds, const char* rule, const std::string& input = std::string()) {
  if (holds) return;
  if (input.empty()) {
    std::fprintf(stderr, "%s does not hold\n", rule);
  } else {
    std::fprintf(stderr, "%s does not hold for \"%s\"\n", rule, input.c_str());
  }
  std::abort();
}
