// Algorithm events: a registry of named events with typed parameter signatures, sent by a
// program's driver and dispatched to its view, and a list of views animated in lockstep.
#pragma once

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
  ~AlgoAnimator() = default;  // the one animator is a static object of a derived class
};
