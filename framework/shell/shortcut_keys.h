// The keyboard shortcuts of the control panel, the view windows, the timeline and the console,
// taken out of the message stream before the message reaches the focused window.
#pragma once

#include "platform/window/window.h"

// Space: the Start/Pause/Run button; Right or ".": Step; Left or ",": step back; Home / End:
// first / newest frame shown; "+" / "-": faster / slower by a tenth of the speed bar; T: show
// or hide the timeline; Ctrl+Q: Quit. Keys a focused control uses itself stay its own: Space on
// a button, the arrows, Home and End on a scroll bar. In the console only the keys that type
// nothing are shortcuts (the arrows, Home, End, Ctrl+Q), and while it reads a line only Ctrl+Q is.
// True when the message was a shortcut and has been done: the caller then neither translates
// nor dispatches it.
bool handle_shortcut_key(const platform::Message& message);
