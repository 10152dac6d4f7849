// Algorithm events: a registry of named events with typed parameter signatures, sent by a
// program's driver and dispatched to its view, and a list of views animated in lockstep.
#pragma once

#include <cstring>

#include "framework/events/algo_event.h"
#include "framework/events/event_values.h"
#include "framework/framework_fwd.h"

// One registered event, a node of the registry's list (newest first). Never freed.
struct AlgoEvtDef {
  char* name;       // owned copy
  char* signature;  // owned copy, or null for an event without parameters
  AlgoEvtDef* next;
};

constexpr int ALGO_MAX_PARAMS = 16;  // per parameter type
constexpr int ALGO_MAX_VIEWS = 50;

class AlgoAnimator {
 public:
  AlgoAnimator();

  // Dispatches the event in eventName and the parameter slots; SendAlgoEvt returns its result.
  virtual int HandleAlgoEvt() = 0;

  // Signature letters: d (int), f (double), s (string pointer). Null or "" means no parameters.
  void AlgoEvtRegister(const char* name, const char* signature);
  // The values follow in the order and with the types of the registered signature. Returns
  // HandleAlgoEvt's result, or 0 when the event is rejected.
  int SendAlgoEvt(const char* name, ...);

  // Type-checked forms of the two above. A typed event's values are checked by the compiler;
  // a send by name checks them against the registered signature when it is sent, and refuses
  // with one error line (returning 0) when their number or a type does not fit. An int fills
  // an f slot as a double; nothing is ever converted to an int.
  template <EventSignature Signature>
  void Register(const AlgoEvent<Signature>& event) {
    AlgoEvtRegister(event.name, Signature.letters);
  }
  template <EventSignature Signature, typename... Values>
  int Send(const AlgoEvent<Signature>& event, const Values&... values) {
    constexpr bool fit = event_values_fit<Signature, Values...>();
    static_assert(fit, "the values do not fit the event's signature: one value per letter, "
                       "d an int (no narrowing), f a double or an int, s a string");
    if constexpr (fit) return Send(event.name, values...);
    return 0;
  }
  template <typename... Values>
  int Send(const char* name, const Values&... values) {
    const EventValue tagged[] = {make_event_value(values)..., EventValue{}};
    return SendValues(name, tagged, static_cast<int>(sizeof...(Values)));
  }
  // Whether the event being dispatched (eventName) is this one; names compare byte for byte.
  template <EventSignature Signature>
  bool Is(const AlgoEvent<Signature>& event) const {
    return std::strcmp(eventName, event.name) == 0;
  }
  // What the templates come to: count values, each tagged with the letter of its type.
  int SendValues(const char* name, const EventValue* values, int count);

  void AddView(View* view);
  void RemoveView(View* view);
  // Animates every listed view for frames frames from start; returns the frame after the last.
  int AnimateViews(int start, int frames);

  AlgoEvtDef* events;
  View* views[ALGO_MAX_VIEWS];
  int numViews;
  // The event being dispatched. It points at the registry's copy of the name (byte for byte the
  // name the sender gave), so names of any length can be dispatched; "" before the first event.
  const char* eventName;
  int intParams[ALGO_MAX_PARAMS];
  double doubleParams[ALGO_MAX_PARAMS];
  const char* stringParams[ALGO_MAX_PARAMS];  // borrowed from the sender during the dispatch

 protected:
  ~AlgoAnimator();  // the one animator is a static object of a derived class
};
