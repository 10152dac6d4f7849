// The window-class registry: classes by name, and the lazy registration of the built-in controls.
#include <algorithm>

#include "platform/window/controls/controls.h"
#include "platform/window/window_internal.h"

namespace platform {
namespace window_detail {

State& state() {
  // Never destroyed: programs keep their view (and with it a view window) in a static object
  // whose destructor runs at exit and still talks to the window system.
  static State* the_state = new State;
  return *the_state;
}

void ensure_builtin_classes() {
  State& s = state();
  if (s.builtins_registered) return;
  // Set first: the controls register through register_window_class, which comes back here.
  s.builtins_registered = true;
  register_builtin_controls();
}

}  // namespace window_detail

namespace {

const WindowClass* find_class(const std::string& name) {
  const auto& classes = window_detail::state().classes;
  const auto it = std::find_if(classes.begin(), classes.end(),
                               [&](const WindowClass& c) { return c.name == name; });
  return it == classes.end() ? nullptr : &*it;
}

}  // namespace

bool register_window_class(const WindowClass& window_class) {
  // The built-ins go first, so that a program cannot take their names by accident.
  window_detail::ensure_builtin_classes();
  if (window_class.name.empty() || find_class(window_class.name) != nullptr) return false;
  window_detail::state().classes.push_back(window_class);
  return true;
}

bool get_window_class(const std::string& name, WindowClass* out) {
  window_detail::ensure_builtin_classes();
  const WindowClass* found = find_class(name);
  if (found == nullptr) return false;
  if (out != nullptr) *out = *found;
  return true;
}

}  // namespace platform
