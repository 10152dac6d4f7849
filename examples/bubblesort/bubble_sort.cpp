// [snippet driver]
// The bubble sort driver: an ordinary sort that sends an event wherever something happens that
// the view should show.
#include "bubble_sort.h"

#include <lumeq/lumeq.h>

#include "events.h"

void run_bubble_sort(AlgoAnimator& animator) {
  // Every event is registered before the first one is sent, WAIT included.
  animator.Register(INIT);
  animator.Register(BAR);
  animator.Register(COMPARE);
  animator.Register(SWAP);
  animator.Register(SORTED);
  animator.Register(WAIT);

  int count = 0;
  console_print("How many numbers (1 to %d)?\n", MAX_NUMBERS);
  console_scan("%d", &count);  // waits for one typed line; a line without a number leaves 0
  if (count < 1) count = 1;
  if (count > MAX_NUMBERS) count = MAX_NUMBERS;

  int numbers[MAX_NUMBERS] = {};
  animator.Send(INIT, count);
  for (int i = 0; i < count; ++i) {
    console_print("Number %d (0 to 100)?\n", i + 1);
    console_scan("%d", &numbers[i]);
    animator.Send(BAR, i, numbers[i]);
  }

  for (int end = count - 1; end > 0; --end) {
    for (int i = 0; i < end; ++i) {
      animator.Send(COMPARE, i, i + 1);
      if (numbers[i] > numbers[i + 1]) {
        const int larger = numbers[i];
        numbers[i] = numbers[i + 1];
        numbers[i + 1] = larger;
        animator.Send(SWAP, i, i + 1);
      }
    }
    animator.Send(SORTED, end);
  }
  animator.Send(SORTED, 0);
  console_print("Sorted.\n");

  // The driver must not return: the windows stay until the user quits.
  for (;;) animator.Send(WAIT);
}
// [end driver]
