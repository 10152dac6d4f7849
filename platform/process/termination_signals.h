// Ending on SIGINT, SIGTERM and SIGHUP at a safe point instead of at once, for a program that has
// work a signal must not lose (a file being written). The handler only notes the signal; the
// program acts on it where it may end cleanly, on its own thread.
#pragma once

namespace platform {

// From now on each of the three signals is noted instead of ending the process, and the next
// act_on_termination_signal calls on_signal(signal number). A second signal of the same kind ends
// the process at once, as usual: a person who presses Ctrl+C again does not want to wait. Later
// calls only change on_signal.
void catch_termination_signals(void (*on_signal)(int signal_number));

// Calls on_signal once for a signal that was noted; does nothing otherwise (and costs one load).
// The window system calls it whenever it looks for messages, which a program does at least once
// a frame and, while it waits, once a display refresh.
void act_on_termination_signal();

}  // namespace platform
