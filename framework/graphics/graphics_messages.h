// How the device layer reports its errors: to the console, and to an optional observer.
#pragma once

// Prints "Error: <where>: <detail>.\n" on the console. Both texts are arguments, never a format.
void graphics_error(const char* where, const char* detail);
// Prints text on the console as it is.
void graphics_message(const char* text);

// Receives every text the device layer prints, after the console has it. Lets callers that
// have no console (tests, tools) see the exact messages. Returns the observer it replaces.
using GraphicsMessageObserver = void (*)(const char* text);
GraphicsMessageObserver set_graphics_message_observer(GraphicsMessageObserver observer);
