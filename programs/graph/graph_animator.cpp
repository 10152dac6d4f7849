// The graph programs' dispatcher: event names to the graph view's handlers, in a fixed order.
#include "programs/graph/graph_animator.h"

#include <cstring>

// Turns each algorithm event into a call on the view by comparing names in turn, then animates as
// many frames as the handler returned. Advance stores the resulting time in the view's clock, from
// which the next handler programs its actions.
void GraphAnimator::Advance(int frames) { view.time = view.Animate(view.time, frames); }

int GraphAnimator::HandleAlgoEvt() {
  const char* name = eventName;
  if (std::strcmp(name, "INIT") == 0) {
    Advance(view.Init(stringParams[0]));
  } else if (std::strcmp(name, "VERTEX") == 0) {
    Advance(view.Vertex(intParams[0], doubleParams[0], doubleParams[1]));
  } else if (std::strcmp(name, "EDGE") == 0) {
    Advance(view.Edge(intParams[0], intParams[1], intParams[2]));
  } else if (std::strcmp(name, "NEW_COMP") == 0) {
    Advance(view.NewComp(intParams[0]));
  } else if (std::strcmp(name, "END_COMP") == 0) {
    Advance(view.EndComp());
  } else if (std::strcmp(name, "VISIT") == 0) {
    Advance(view.Visit(intParams[0]));
  } else if (std::strcmp(name, "BACKTRACK") == 0) {
    Advance(view.Backtrack(intParams[0]));
  } else if (std::strcmp(name, "DONE") == 0) {
    Advance(view.Done(intParams[0]));
  } else {
    // No frames run here and the clock stays put.
    view.PumpEvents();
  }
  return 1;
}
