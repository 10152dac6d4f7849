// Reading an event trace (the JSON Lines event_trace.h writes, or that any program prints) into
// the registrations and sends it asks for, every line checked before the first is made.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/event_values.h"

struct TraceStep {
  bool registration = false;             // else an event
  std::string name;
  std::optional<std::string> signature;  // registrations: none when the line has no "signature"
  std::vector<EventValue> values;        // events: one per value, tagged as the line wrote it
};

// What a trace asks for. The texts of string values live here, as long as the steps do.
struct Trace {
  std::vector<TraceStep> steps;
  std::deque<std::string> texts;
};

// One line of a trace. A number written as a whole number in int's range is tagged d (it also
// fills an f slot), any other number f; a string s; null an s value that is no string at all
// (a null pointer). "frame" may be left out; when given it must be a whole number. Any other
// key, or a value of another kind, makes the line no registration and no event. False with
// what is wrong in *error.
bool parse_trace_line(std::string_view line, Trace* trace, std::string* error);

// Reads the whole trace from path ("-": standard input). False with one line in *error, naming
// the file and the number of the first line that is wrong, or why the file cannot be read.
bool read_trace(const std::string& path, Trace* trace, std::string* error);
