// Animating every listed view in lockstep: one pause check and one frame delay per frame.
#include "framework/core/view.h"
#include "framework/events/algo_animator.h"
#include "framework/shell/run_control.h"
#include "platform/window/window.h"

int AlgoAnimator::AnimateViews(int start, int frames) {
  int frame = start;
  for (int i = 0; i < frames; ++i) {
    pump_messages();
    for (int v = 0; v < numViews; ++v) views[v]->AnimateOne(frame);
    sleep_frame_delay();
    ++frame;
  }
  return frame;
}
