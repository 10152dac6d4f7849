// Work that must be done before the program ends (a recording is finished and put in place):
// steps run once, in the order they were added, when the program ends through program_exit or
// its main routine returns.
#pragma once

// Gets the exit code the program is ending with and returns the one to end with (a failure of
// its own turns 0 into 2).
using ExitStep = int (*)(int code);

void add_exit_step(ExitStep step);

// Runs every step once and returns the exit code they leave; later calls run nothing.
int run_exit_steps(int code);

// From now on SIGINT, SIGTERM and SIGHUP end the program through the exit steps, at its next look
// for messages, with the code a shell shows for a process the signal ended (128 + its number:
// 130, 143, 129), instead of at once. For work a signal must not lose: a step that finishes a
// file calls it when it is added. A plain run never calls it and ends on these signals as usual.
void finish_on_termination_signals();
