// Reading a trace: each line parsed as JSON and taken apart into one registration or one event.
#include "framework/events/trace_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/events/json_text.h"

namespace {

using Kind = JsonValue::Kind;

// Whether every member's key is one of the allowed ones; *unknown names the first that is not.
bool only_keys(const JsonValue& object, std::initializer_list<const char*> allowed, std::string* unknown) {
  for (const auto& member : object.members) {
    bool known = false;
    for (const char* key : allowed) known = known || member.key == key;
    if (!known) {
      *unknown = member.key;
      return false;
    }
  }
  return true;
}

// Sets the message and returns false, so a caller can report and leave in one return statement.
bool fail(std::string* error, std::string what) {
  *error = std::move(what);
  return false;
}

// Fills value from one JSON item. For a string it also adds to trace->texts, because value->text
// is a bare pointer and the parsed JSON dies when parse_trace_line returns. A deque's push_back
// leaves its existing elements in place, so pointers taken for earlier values stay valid; a vector
// could move them.
bool take_value(const JsonValue& item, Trace* trace, EventValue* value) {
  switch (item.kind) {
    case Kind::Number:
      // 3 becomes d with integer 3 and real 3.0, while 3.0 becomes f with real 3.0 only.
      if (item.is_int) {
        value->letter = 'd';
        value->integer = item.integer;
      } else {
        value->letter = 'f';
      }
      value->real = item.number;
      return true;
    case Kind::String:
      value->letter = 's';
      trace->texts.push_back(item.text);
      value->text = trace->texts.back().c_str();
      return true;
    case Kind::Null:
      value->letter = 's';
      value->text = nullptr;
      return true;
    // Booleans, arrays and objects have no event form.
    default: return false;
  }
}

}  // namespace

// Parses the line into a local value, lets the key present choose the kind of step, and appends
// the step only once the whole line has passed. Texts of string values go into the trace before
// that, so a line refused at a later value can leave some there; read_trace drops the whole trace
// on failure.
bool parse_trace_line(std::string_view line, Trace* trace, std::string* error) {
  JsonValue json;
  std::string problem;
  if (!parse_json(line, &json, &problem)) return fail(error, "not JSON: " + problem);
  const char* const neither = "not a registration or an event: ";
  if (json.kind != Kind::Object) return fail(error, std::string(neither) + "not a JSON object");
  const JsonValue* registered = json.Member("register");
  const JsonValue* event = json.Member("event");
  if (registered != nullptr && event != nullptr) {
    return fail(error, std::string(neither) + "both \"register\" and \"event\"");
  }
  // Past this check exactly one of the two pointers is set, so the event branch below can use
  // event without testing it.
  if (registered == nullptr && event == nullptr) {
    return fail(error, std::string(neither) + "it has neither \"register\" nor \"event\"");
  }
  std::string unknown;
  TraceStep step;
  if (registered != nullptr) {
    if (!only_keys(json, {"register", "signature"}, &unknown)) {
      return fail(error, std::string(neither) + "a registration has no \"" + unknown + "\"");
    }
    if (registered->kind != Kind::String) return fail(error, std::string(neither) + "\"register\" must be a string");
    step.registration = true;
    step.name = registered->text;
    // Without the key the optional stays empty, which run_replay passes on as a null pointer;
    // "signature": "" is passed as an empty string instead.
    if (const JsonValue* signature = json.Member("signature")) {
      if (signature->kind != Kind::String) {
        return fail(error, std::string(neither) + "\"signature\" must be a string");
      }
      step.signature = signature->text;
    }
    trace->steps.push_back(std::move(step));
    return true;
  }
  if (!only_keys(json, {"event", "values", "frame"}, &unknown)) {
    return fail(error, std::string(neither) + "an event has no \"" + unknown + "\"");
  }
  if (event->kind != Kind::String) return fail(error, std::string(neither) + "\"event\" must be a string");
  step.name = event->text;
  // The frame is checked but not kept in the step. 12 passes; 12.0 does not, since is_int is false
  // for it.
  if (const JsonValue* frame = json.Member("frame")) {
    if (frame->kind != Kind::Number || !frame->is_int) {
      return fail(error, std::string(neither) + "\"frame\" must be a whole number");
    }
  }
  if (const JsonValue* values = json.Member("values")) {
    if (values->kind != Kind::Array) return fail(error, std::string(neither) + "\"values\" must be a list");
    for (std::size_t i = 0; i < values->items.size(); ++i) {
      EventValue value;
      if (!take_value(values->items[i], trace, &value)) {
        // Values are counted from 1 in the message: [5, true] reports value 2.
        return fail(error, std::string(neither) + "value " + std::to_string(i + 1) +
                               " is neither a number nor a string");
      }
      step.values.push_back(value);
    }
  }
  trace->steps.push_back(std::move(step));
  return true;
}

bool read_trace(const std::string& path, Trace* trace, std::string* error) {
  const bool from_stdin = path == "-";
  const std::string shown = from_stdin ? "standard input" : path;
  std::FILE* in = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read the trace " + shown + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, n);
  const bool failed = std::ferror(in) != 0;
  // Saved before fclose, which may change errno.
  const int read_error = errno;
  if (!from_stdin) std::fclose(in);
  if (failed) {
    *error = "cannot read the trace " + shown + ": " + std::strerror(read_error);
    return false;
  }
  *trace = Trace{};
  // Each line ends at '\n'; a last line without one is a line all the same.
  long number = 0;
  // For "a\nb" the lines are 0 to 1 and 2 to 3, then start is 4 and the loop ends. A final '\n'
  // adds no empty line, but an empty line in between is parsed and refused. Empty input gives a
  // trace without steps and succeeds.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++number;
    std::string problem;
    if (!parse_trace_line(std::string_view(text).substr(start, end - start), trace, &problem)) {
      *error = shown + ":" + std::to_string(number) + ": " + problem;
      *trace = Trace{};
      return false;
    }
    start = end + 1;
  }
  return true;
}
