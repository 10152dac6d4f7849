// Standard input, output and error made safe to use before the program opens anything.
#pragma once

namespace platform {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed (a launcher or service
// manager may start the program so), so that the first file the program opens, a font or the
// display's socket, can never become its standard input or output: a closed standard input
// then reads as an empty one. Also ignores SIGPIPE, so that output to a reader that went away
// fails quietly instead of ending a program that is still in use on the screen. Call it first,
// before any file is opened.
void make_standard_streams_safe();

}  // namespace platform
