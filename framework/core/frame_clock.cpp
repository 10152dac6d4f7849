// The frame the views have reached.
#include "framework/core/frame_clock.h"

#include <climits>

namespace {

int reached = 0;

}  // namespace

int frame_reached() { return reached; }

void note_frame_run(int t) { reached = t < INT_MAX ? t + 1 : t; }
