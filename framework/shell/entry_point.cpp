// The process entry point of every program: start-up does the work.
#include "framework/shell/startup.h"

int main(int argc, char** argv) { return run_startup(argc, argv); }
