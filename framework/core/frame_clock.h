// How far the views' frame loops have gone, for whoever notes when something happened (the
// event trace gives each event the frame at which it was sent).
#pragma once

// One past the last frame any view's frame loop ran: the frame the next one starts at, as a
// program keeps it in its view's clock. 0 before the first frame.
int frame_reached();

// For the views' frame loops: frame t has been run (drawn or, in a hidden view, simulated).
void note_frame_run(int t);
