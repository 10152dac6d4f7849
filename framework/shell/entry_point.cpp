// The process entry point of every program: start-up does the work.
#include "framework/shell/startup.h"
#include "platform/process/standard_streams.h"

namespace {

// Before every other static constructor of the program (the animator's loads fonts, so opens
// files): the standard descriptors must be in place before the first file is opened.
__attribute__((constructor(101))) void standard_streams_first() { platform::make_standard_streams_safe(); }

}  // namespace

int main(int argc, char** argv) { return run_startup(argc, argv); }
