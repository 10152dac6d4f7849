// The program's main routine, defined by each program and called once by start-up.
#pragma once

int program_main(int argc, char** argv);
