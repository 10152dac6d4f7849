// Per-window state of the built-in controls, kept beside the window rather than in its user
// data, which stays free for the program (a subclassing procedure may use it).
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/window/window.h"

namespace platform {

template <typename T>
class ControlStates {
 public:
  // A new state for a window being created. A window address may be reused after the window
  // system is reset without destroy messages, so creation always starts afresh.
  T& fresh(const Window* window) {
    auto& slot = states_[window];
    slot = std::make_unique<T>();
    return *slot;
  }
  // The window's state, made on first use for a window whose creation message never came
  // through (a subclass that did not forward it).
  T& get(const Window* window) {
    auto& slot = states_[window];
    if (!slot) slot = std::make_unique<T>();
    return *slot;
  }
  T* find(const Window* window) {
    const auto it = states_.find(window);
    return it == states_.end() ? nullptr : it->second.get();
  }
  // Frees the state. A procedure that sends a message which may destroy its own window (a click
  // reported to the parent) must not touch its state after that send; it finds it again.
  void forget(const Window* window) { states_.erase(window); }

 private:
  std::unordered_map<const Window*, std::unique_ptr<T>> states_;
};

// Mouse positions arrive as two 16-bit halves; while the mouse is captured they can lie left of
// or above the window, so each half is read as signed.
inline PixelPoint mouse_point(MessageParam lparam) {
  return {static_cast<short>(low_word(lparam)), static_cast<short>(high_word(lparam))};
}

inline bool contains(const PixelRect& r, PixelPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace platform
