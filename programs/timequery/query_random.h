// timequery's own random numbers: a fixed linear congruential rule, so that a seed gives the
// same simulation on every system whatever the C library's generator does.
#pragma once

namespace timequery {

// The largest value rand returns.
constexpr int RAND_LIMIT = 32767;

// Sets the generator's 32-bit state to seed (taken modulo 2^32, so every int is a valid seed).
void srand(int seed);
// state = state x 214013 + 2531011 (mod 2^32); returns bits 16 to 30 of the new state.
int rand();
// The integer part of rand() / 32767 x n in double precision: 0 to n - 1, and n itself only
// when rand returns 32767.
int uniform(int n);

}  // namespace timequery
