// Start-up of a windowed program: the framework's options (command_line.h), the window classes,
// the layout units, the run-control callbacks, the control panel and the console, then the
// program's own main routine.
#pragma once

#include "framework/shell/layout_units.h"

// The panel's outer rectangle: (5, 10), 66 character widths by 5.4 character heights.
LayoutRect control_panel_rect();
// The console's: to the right of the panel with a gap of 5, aligned with its top.
LayoutRect console_start_rect();

// Everything start-up does, in order, ending with program_main and the arguments that are not the
// framework's. Returns 0 if program_main returns (after the exit steps, which may say 2), 2 for a
// wrong option, 0 after --help; the programs normally end through program_exit instead.
int run_startup(int argc, char** argv);
