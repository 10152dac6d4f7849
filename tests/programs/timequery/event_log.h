// A stand-in animator for timequery's driver tests: it keeps every event as one line of text
// and draws nothing, so a driver run can be read back and compared.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/events/algo_animator.h"

struct LoggedEvent {
  std::string name;
  int a = 0, b = 0, c = 0;  // the integer parameters the signature fills, else 0
};

class EventLog : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override {
    LoggedEvent e;
    e.name = eventName;
    const int ints = IntCount(e.name);
    if (ints > 0) e.a = intParams[0];
    if (ints > 1) e.b = intParams[1];
    if (ints > 2) e.c = intParams[2];
    events.push_back(e);
    return 1;
  }

  static int IntCount(const std::string& name) {
    if (name == "Input" || name == "Colors" || name == "Query") return 3;
    if (name == "Ready" || name == "Clock") return 1;
    return 0;
  }

  std::vector<LoggedEvent> events;
};

inline std::string event_text(const LoggedEvent& e) {
  std::string text = e.name;
  const int ints = EventLog::IntCount(e.name);
  const int values[3] = {e.a, e.b, e.c};
  for (int i = 0; i < ints; ++i) text += " " + std::to_string(values[i]);
  return text;
}

// The frames each event should take: "Ready" 10, "Input" and "Colors" 1, "Clock" 1 or 22 at the
// data-base change (clock 25), "Query" 72 or 94 for the first one after the change.
inline int frame_budget(const std::vector<LoggedEvent>& events) {
  int frames = 0;
  bool pending = false;
  for (const LoggedEvent& e : events) {
    if (e.name == "Ready") frames += 10;
    if (e.name == "Input" || e.name == "Colors") frames += 1;
    if (e.name == "Clock") {
      frames += e.a == 25 ? 22 : 1;
      if (e.a == 25) pending = true;
    }
    if (e.name == "Query") {
      frames += pending ? 94 : 72;
      pending = false;
    }
  }
  return frames;
}
