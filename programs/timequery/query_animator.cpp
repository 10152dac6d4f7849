// The dispatcher from timequery's event names to the super-cache view's handlers.
#include "programs/timequery/query_animator.h"

#include <cstring>

QueryAnimator::QueryAnimator() : view(this) { AddView(&view); }

int QueryAnimator::HandleAlgoEvt() {
  // Copies: a handler may send a nested event, which refills the parameter slots.
  const char* name = eventName;
  const int a = intParams[0];
  const int b = intParams[1];
  const int c = intParams[2];
  if (std::strcmp(name, "Init") == 0) view.Init();
  if (std::strcmp(name, "Input") == 0) {
    view.Input(a, b, c);
  } else if (std::strcmp(name, "Ready") == 0) {
    view.Ready(a);
  } else if (std::strcmp(name, "Clock") == 0) {
    view.Clock(a);
  } else if (std::strcmp(name, "Colors") == 0) {
    view.Colors(a, b, c);
  } else if (std::strcmp(name, "Query") == 0) {
    view.Query(a, b, c);
  } else {
    view.PumpEvents();
  }
  return 1;
}
