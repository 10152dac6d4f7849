// The bubble sort driver: reads numbers from the console, sorts them and tells the animator
// every comparison and exchange.
#pragma once

#include "framework/events/algo_animator.h"

// Never returns: when the numbers are sorted it sends WAIT until the user quits.
[[noreturn]] void run_bubble_sort(AlgoAnimator& animator);
