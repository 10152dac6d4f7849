// [snippet events]
// The events the bubble sort driver sends and its animator handles: a name and a signature each.
#pragma once

#include <lumeq/lumeq.h>

// Signature letters: d an int, f a double, s a string, one letter per value.
inline constexpr AlgoEvent<"d"> INIT{"INIT"};        // how many numbers
inline constexpr AlgoEvent<"dd"> BAR{"BAR"};         // position, number
inline constexpr AlgoEvent<"dd"> COMPARE{"COMPARE"}; // two positions
inline constexpr AlgoEvent<"dd"> SWAP{"SWAP"};       // two positions
inline constexpr AlgoEvent<"d"> SORTED{"SORTED"};    // a position that holds its final number
inline constexpr AlgoEvent<""> WAIT{"WAIT"};         // nothing left to do

// The most numbers the driver reads, and so the most bars the view shows.
inline constexpr int MAX_NUMBERS = 12;
// [end events]
