// [snippet driver-header]
// The bubble sort driver: reads numbers from the console, sorts them and tells the animator
// every comparison and exchange.
#pragma once

#include <lumeq/lumeq.h>

// Never returns: when the numbers are sorted it sends WAIT until the user quits.
[[noreturn]] void run_bubble_sort(AlgoAnimator& animator);
// [end driver-header]
