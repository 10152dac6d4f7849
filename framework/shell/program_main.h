// The program's main routine, defined by each program and called once by start-up.
#pragma once

int program_main(int argc, char** argv);

// The program's own paragraph of --help (what it animates and what it reads), printed under the
// usage line; null for none. lumeq_add_program(NAME HELP text ...) defines it for a program.
const char* program_help_paragraph();
