// The event registry and the checked, typed unpacking of a sent event into the parameter slots.
#include "framework/events/algo_animator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/events/driver_takeover.h"
#include "framework/events/event_errors.h"
#include "framework/events/event_trace.h"
#include "framework/events/event_watch.h"
#include "framework/shell/run_control.h"

namespace {

char* copy_string(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

// Every definition ever registered, by any animator. Definitions are never freed, and this keeps
// them reachable for the life of the process even where an animator is not a static object.
std::vector<AlgoEvtDef*>& all_definitions() {
  static auto* definitions = new std::vector<AlgoEvtDef*>;
  return *definitions;
}

// Events being handled now: a handler may send an event of its own, which is the view's doing
// and comes again whenever the driver's event does, so the trace holds only the outermost
// registrations and events.
int handling = 0;

}  // namespace

AlgoAnimator::AlgoAnimator()
    : events(nullptr), views{}, numViews(0), eventName(""), intParams{}, doubleParams{},
      stringParams{} {
  init_run_control();
  animator_made(this);
}

AlgoAnimator::~AlgoAnimator() { animator_gone(this); }

void AlgoAnimator::AlgoEvtRegister(const char* name, const char* signature) {
  driver_call(*this);
  if (name == nullptr) {
    algo_error_line({"ERROR (AlgoEvtRegister): Attempt to define ", "algorithm event with empty name"});
    return;
  }
  if (signature != nullptr) {
    for (const char* letter = signature; *letter != '\0'; ++letter) {
      if (*letter != 'd' && *letter != 'f' && *letter != 's') {
        const char offending[2] = {*letter, '\0'};
        algo_error_line({"ERROR (AlgoEvtRegister): Illegal parameter type ", offending,
                    " passed with event ", name});
        return;
      }
    }
  }
  // Definitions are never freed: handlers and eventName may point into them at any time.
  AlgoEvtDef* def = new AlgoEvtDef;
  def->name = copy_string(name);
  def->signature = signature != nullptr ? copy_string(signature) : nullptr;
  def->next = events;
  events = def;
  all_definitions().push_back(def);
  if (handling == 0 && event_trace_active()) trace_registration(def->name, def->signature);
}

namespace {

// Sends rejected one after another with no event dispatched between them: a driver looping on a
// bad event. From the second on, each rejection lets the windows handle their messages (waiting
// a moment for input when there is none), so Quit still works and the loop does not spin.
int consecutive_rejections = 0;

int reject() {
  if (++consecutive_rejections >= 2) handle_pending_messages();
  return 0;
}

const AlgoEvtDef* find_definition(const AlgoEvtDef* def, const char* name) {
  if (name == nullptr) {
    algo_error_line({"ERROR (SendAlgoEvt): Attempt to send message ", "with empty algorithm event name"});
    return nullptr;
  }
  while (def != nullptr && std::strcmp(def->name, name) != 0) def = def->next;
  if (def == nullptr) {
    algo_error_line({"ERROR (SendAlgoEvt): Attempt to send message ",
                     "with invalid algorithm event name ", name});
  }
  return def;
}

// Fills the parameter slots in signature order from source, which hands out the next int,
// double or string; false (with the error line written) when a type runs out of slots.
template <typename Source>
bool fill_slots(AlgoAnimator& a, const AlgoEvtDef& def, const char* name, Source& source) {
  int ints = 0, doubles = 0, strings = 0;
  for (const char* letter = def.signature; letter != nullptr && *letter != '\0'; ++letter) {
    const char* overflow = nullptr;
    switch (*letter) {
      case 'd':
        if (ints == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many integer parameters ";
        } else {
          a.intParams[ints++] = source.next_int();
        }
        break;
      case 'f':
        if (doubles == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many double parameters ";
        } else {
          a.doubleParams[doubles++] = source.next_double();
        }
        break;
      default:  // 's': registration admits no other letter
        if (strings == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many string parameters ";
        } else {
          a.stringParams[strings++] = source.next_string();
        }
        break;
    }
    if (overflow != nullptr) {
      algo_error_line({overflow, "to event ", name});
      return false;
    }
  }
  return true;
}

// The values of a C variable argument list, read as the signature says they are.
struct ArgumentListSource {
  va_list* values;
  int next_int() { return va_arg(*values, int); }
  double next_double() { return va_arg(*values, double); }
  const char* next_string() { return va_arg(*values, const char*); }
};

// Values whose types were checked against the signature before.
struct TaggedSource {
  const EventValue* next;
  int next_int() { return (next++)->integer; }
  double next_double() { return (next++)->real; }
  const char* next_string() { return (next++)->text; }
};

const char* type_name(char letter) {
  switch (letter) {
    case 'd': return "an int";
    case 'f': return "a double";
    default: return "a string";
  }
}

// Whether the tagged values fit the signature; writes the error line when they do not.
bool values_fit(const AlgoEvtDef& def, const char* name, const EventValue* values, int count) {
  const char* signature = def.signature != nullptr ? def.signature : "";
  const int letters = static_cast<int>(std::strlen(signature));
  if (count != letters) {
    const std::string sent = std::to_string(count);
    const std::string taken = std::to_string(letters);
    algo_error_line({"ERROR (SendAlgoEvt): Attempt to send message with ", sent.c_str(),
                     count == 1 ? " value" : " values", " to event ", name, ", whose signature \"",
                     signature, "\" takes ", taken.c_str()});
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const char wanted = signature[i];
    const char given = values[i].letter;
    if (given == wanted || (given == 'd' && wanted == 'f')) continue;
    const std::string position = std::to_string(i + 1);
    algo_error_line({"ERROR (SendAlgoEvt): Attempt to send message with ", type_name(given),
                     " as value ", position.c_str(), " to event ", name, ", whose signature \"",
                     signature, "\" takes ", type_name(wanted), " there"});
    return false;
  }
  return true;
}

// The accepted event's values, read back from the slots in the signature's order, for the
// dispatch listeners.
void tell_dispatch_listeners(const AlgoAnimator& a, const AlgoEvtDef& def) {
  const char* signature = def.signature != nullptr ? def.signature : "";
  EventValue values[3 * ALGO_MAX_PARAMS];
  int count = 0, ints = 0, doubles = 0, strings = 0;
  for (const char* letter = signature; *letter != '\0' && count < 3 * ALGO_MAX_PARAMS; ++letter) {
    EventValue& v = values[count++];
    v.letter = *letter;
    switch (*letter) {
      case 'd': v.integer = a.intParams[ints++]; v.real = v.integer; break;
      case 'f': v.real = a.doubleParams[doubles++]; break;
      default: v.text = a.stringParams[strings++]; break;
    }
  }
  event_dispatched(DispatchedEvent{def.name, signature, values, count});
}

int dispatch(AlgoAnimator& a, const AlgoEvtDef& def) {
  consecutive_rejections = 0;
  a.eventName = def.name;
  if (dispatch_listened()) tell_dispatch_listeners(a, def);
  if (handling == 0 && event_trace_active()) trace_event(a, def);
  ++handling;
  const int result = a.HandleAlgoEvt();
  --handling;
  return result;
}

// The result of a send, after the event watcher heard of it.
int sent(int result) {
  event_sent();
  return result;
}

}  // namespace

int AlgoAnimator::SendAlgoEvt(const char* name, ...) {
  driver_call(*this);
  const AlgoEvtDef* def = find_definition(events, name);
  if (def == nullptr) return sent(reject());
  va_list values;
  va_start(values, name);
  ArgumentListSource source{&values};
  const bool filled = fill_slots(*this, *def, name, source);
  va_end(values);
  if (!filled) return sent(reject());
  return sent(dispatch(*this, *def));
}

int AlgoAnimator::SendValues(const char* name, const EventValue* values, int count) {
  driver_call(*this);
  const AlgoEvtDef* def = find_definition(events, name);
  if (def == nullptr || !values_fit(*def, name, values, count)) return sent(reject());
  TaggedSource source{values};
  if (!fill_slots(*this, *def, name, source)) return sent(reject());
  return sent(dispatch(*this, *def));
}

void AlgoAnimator::AddView(View* view) {
  if (numViews == ALGO_MAX_VIEWS) {
    algo_error_line({"ERROR (AddView): Attempt to add more than 50 views; the view is not added"});
    return;
  }
  views[numViews++] = view;
}

void AlgoAnimator::RemoveView(View* view) {
  for (int i = 0; i < numViews; ++i) {
    if (views[i] != view) continue;
    for (int j = i + 1; j < numViews; ++j) views[j - 1] = views[j];
    --numViews;
    views[numViews] = nullptr;
    return;
  }
}
