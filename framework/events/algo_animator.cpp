// The event registry and the checked, typed unpacking of a sent event into the parameter slots.
#include "framework/events/algo_animator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "framework/shell/run_control.h"

namespace {

// Errors of this layer go to standard output as one line, then a flush, so that they interleave
// correctly with whatever else the program writes there.
void error_line(std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces) std::fputs(piece, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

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

}  // namespace

AlgoAnimator::AlgoAnimator()
    : events(nullptr), views{}, numViews(0), eventName(""), intParams{}, doubleParams{},
      stringParams{} {
  init_run_control();
}

void AlgoAnimator::AlgoEvtRegister(const char* name, const char* signature) {
  if (name == nullptr) {
    error_line({"ERROR (AlgoEvtRegister): Attempt to define ", "algorithm event with empty name"});
    return;
  }
  if (signature != nullptr) {
    for (const char* letter = signature; *letter != '\0'; ++letter) {
      if (*letter != 'd' && *letter != 'f' && *letter != 's') {
        const char offending[2] = {*letter, '\0'};
        error_line({"ERROR (AlgoEvtRegister): Illegal parameter type ", offending,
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
}

int AlgoAnimator::SendAlgoEvt(const char* name, ...) {
  if (name == nullptr) {
    error_line({"ERROR (SendAlgoEvt): Attempt to send message ", "with empty algorithm event name"});
    return 0;
  }
  const AlgoEvtDef* def = events;
  while (def != nullptr && std::strcmp(def->name, name) != 0) def = def->next;
  if (def == nullptr) {
    error_line({"ERROR (SendAlgoEvt): Attempt to send message ",
                "with invalid algorithm event name ", name});
    return 0;
  }

  va_list values;
  va_start(values, name);
  int ints = 0, doubles = 0, strings = 0;
  for (const char* letter = def->signature; letter != nullptr && *letter != '\0'; ++letter) {
    const char* overflow = nullptr;
    switch (*letter) {
      case 'd':
        if (ints == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many integer parameters ";
        } else {
          intParams[ints++] = va_arg(values, int);
        }
        break;
      case 'f':
        if (doubles == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many double parameters ";
        } else {
          doubleParams[doubles++] = va_arg(values, double);
        }
        break;
      default:  // 's': registration admits no other letter
        if (strings == ALGO_MAX_PARAMS) {
          overflow = "ERROR (SendAlgoEvt):  Too many string parameters ";
        } else {
          stringParams[strings++] = va_arg(values, const char*);
        }
        break;
    }
    if (overflow != nullptr) {
      va_end(values);
      error_line({overflow, "to event ", name});
      return 0;
    }
  }
  va_end(values);

  eventName = def->name;
  return HandleAlgoEvt();
}

void AlgoAnimator::AddView(View* view) {
  if (numViews == ALGO_MAX_VIEWS) {
    error_line({"ERROR (AddView): Attempt to add more than 50 views; the view is not added"});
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
