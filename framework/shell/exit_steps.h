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
