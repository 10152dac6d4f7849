// GraphAnimator: the search programs' animator, which hands each algorithm event to the graph
// view's handler by name and animates the frames the handler asks for.
#pragma once

#include "framework/events/algo_animator.h"
#include "programs/graph/graph_view.h"

class GraphAnimator : public AlgoAnimator {
 public:
  // The view is not put into the animator's view list: it animates itself, event by event.
  GraphAnimator() = default;

  // Dispatches by event name; any name without a handler ("WAIT") pumps messages once.
  // Returns 1 for every event.
  int HandleAlgoEvt() override;

  GraphView view;

 private:
  // Animates frames frames from the view's clock and moves the clock past them.
  void Advance(int frames);
};
