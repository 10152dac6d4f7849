// What the web host and its page side (web_host.js) must agree on, written once: the order of
// an event's fields, the numbers of the event types and pointer shapes, and which of the
// browser's key names is which KEY_ code. web_host_constants.cpp writes these tables out as the
// page side's JavaScript constants at build time, so neither side spells a number by hand.
#pragma once

#include <cstddef>
#include <iterator>

#include "platform/host/host.h"
#include "platform/window/window.h"

namespace platform::web {

// The order of the fields the page side fills in for one event.
enum EventField : int {
  kType = 0, kWindow, kX, kY, kButton, kClicks, kWheel, kKey, kCharacter, kWidth, kHeight,
  kFieldCount
};

struct NamedNumber {
  const char* name;
  int value;
};

inline constexpr NamedNumber kEventFields[] = {
    {"type", kType},     {"window", kWindow}, {"x", kX},         {"y", kY},
    {"button", kButton}, {"clicks", kClicks}, {"wheel", kWheel}, {"key", kKey},
    {"character", kCharacter}, {"width", kWidth}, {"height", kHeight},
};

inline constexpr NamedNumber kEventTypes[] = {
    {"None", static_cast<int>(HostEventType::None)},
    {"MouseDown", static_cast<int>(HostEventType::MouseDown)},
    {"MouseUp", static_cast<int>(HostEventType::MouseUp)},
    {"MouseMove", static_cast<int>(HostEventType::MouseMove)},
    {"MouseWheel", static_cast<int>(HostEventType::MouseWheel)},
    {"KeyDown", static_cast<int>(HostEventType::KeyDown)},
    {"KeyUp", static_cast<int>(HostEventType::KeyUp)},
    {"Resize", static_cast<int>(HostEventType::Resize)},
    {"CloseRequest", static_cast<int>(HostEventType::CloseRequest)},
    {"Expose", static_cast<int>(HostEventType::Expose)},
    {"FocusGained", static_cast<int>(HostEventType::FocusGained)},
    {"FocusLost", static_cast<int>(HostEventType::FocusLost)},
    {"Quit", static_cast<int>(HostEventType::Quit)},
};

inline constexpr NamedNumber kPointerShapes[] = {
    {"Hidden", static_cast<int>(PointerShape::Hidden)},
    {"Arrow", static_cast<int>(PointerShape::Arrow)},
    {"IBeam", static_cast<int>(PointerShape::IBeam)},
};

// The browser's names (KeyboardEvent.key) of the keys that have a KEY_ code of their own.
// Letters and digits are known by their physical key (KeyboardEvent.code) and are their capital
// or digit; every other key is KEY_OTHER.
inline constexpr NamedNumber kBrowserKeys[] = {
    {"Backspace", KEY_BACKSPACE}, {"Tab", KEY_TAB},         {"Enter", KEY_RETURN},
    {"Shift", KEY_SHIFT},         {"Control", KEY_CONTROL}, {"Escape", KEY_ESCAPE},
    {" ", KEY_SPACE},             {"PageUp", KEY_PAGE_UP},  {"PageDown", KEY_PAGE_DOWN},
    {"End", KEY_END},             {"Home", KEY_HOME},       {"ArrowLeft", KEY_LEFT},
    {"ArrowUp", KEY_UP},          {"ArrowRight", KEY_RIGHT}, {"ArrowDown", KEY_DOWN},
    {"Delete", KEY_DELETE},
};
inline constexpr int kBrowserKeyOther = KEY_OTHER;

// A table whose entry i is number i: then it names every value from 0 on, once, in order.
template <std::size_t N>
constexpr bool numbered_in_order(const NamedNumber (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].value != static_cast<int>(i)) return false;
  }
  return true;
}

static_assert(std::size(kEventFields) == kFieldCount && numbered_in_order(kEventFields),
              "kEventFields must name every EventField in order");
static_assert(std::size(kEventTypes) == kHostEventTypeCount && numbered_in_order(kEventTypes),
              "kEventTypes must name every HostEventType in order");
static_assert(std::size(kPointerShapes) == kPointerShapeCount && numbered_in_order(kPointerShapes),
              "kPointerShapes must name every PointerShape in order");

}  // namespace platform::web
