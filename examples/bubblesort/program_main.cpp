// [snippet main]
// bubblesort's main routine: the program's one animator, handed to the driver.
#include <lumeq/lumeq.h>

#include "bars_animator.h"
#include "bubble_sort.h"

// Start-up has made the control panel and the console when it calls this.
int program_main(int, char**) {
  // The one animator of the program, made on first use: its construction sets up the drawing
  // layer, which a namespace-scope object could do before that layer's own tables exist.
  static BarsAnimator animator;
  run_bubble_sort(animator);
}
// [end main]
