// [snippet animator]
// The bubble sort's dispatcher: event names to the view's handlers.
#include "bars_animator.h"

#include "events.h"

int BarsAnimator::HandleAlgoEvt() {
  // Values sit in slots numbered per type in signature order: COMPARE ("dd") puts its two
  // positions in intParams[0] and intParams[1]; a "dfd" event would fill intParams[0],
  // doubleParams[0] and intParams[1].
  int frames = 0;
  if (Is(INIT)) {
    frames = view.Init(intParams[0]);
  } else if (Is(BAR)) {
    frames = view.Bar(intParams[0], intParams[1]);
  } else if (Is(COMPARE)) {
    frames = view.Compare(intParams[0], intParams[1]);
  } else if (Is(SWAP)) {
    frames = view.Swap(intParams[0], intParams[1]);
  } else if (Is(SORTED)) {
    frames = view.Sorted(intParams[0]);
  } else {
    // WAIT, and any event the view does not show: let the windows handle their messages, so
    // that the panel's buttons and Quit keep working (this holds while paused).
    view.PumpEvents();
    return 1;
  }
  // Run the frames the handler asked for and move the view's clock past them.
  view.time = view.Animate(view.time, frames);
  return 1;
}
// [end animator]
