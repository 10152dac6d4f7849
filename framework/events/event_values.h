// The values a type-checked send accepts for each signature letter, and the tagged value that
// carries one of them to the registry's check at run time.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

// d: anything that initialises an int without narrowing (int, short, char, bool, small enums).
template <typename T>
concept IntEventValue = !std::is_pointer_v<std::decay_t<T>> && requires(const T& value) {
  int{value};
};

// f: a double, a float, or any value that d takes (every int is exact as a double).
template <typename T>
concept DoubleEventValue = IntEventValue<T> || requires(const T& value) { double{value}; };

// s: a NUL-terminated string (literal, char array or pointer) or a std::string, whose text must
// outlive the dispatch: a handler may keep the pointer only while the event is handled.
template <typename T>
concept StringEventValue =
    (std::is_convertible_v<const T&, const char*> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>) ||
    std::is_same_v<std::remove_cvref_t<T>, std::string>;

// Whether a value of type T fits the signature letter.
template <typename T>
constexpr bool event_value_fits(char letter) {
  switch (letter) {
    case 'd': return IntEventValue<T>;
    case 'f': return DoubleEventValue<T>;
    case 's': return StringEventValue<T>;
    default: return false;
  }
}

// One sent value, tagged with the letter of its own type: 'd' values may also fill an 'f' slot.
struct EventValue {
  char letter = 0;
  int integer = 0;
  double real = 0.0;
  const char* text = nullptr;
};

template <typename T>
EventValue make_event_value(const T& value) {
  static_assert(IntEventValue<T> || DoubleEventValue<T> || StringEventValue<T>,
                "an event value is an int (d), a double (f) or a string (s)");
  EventValue v;
  if constexpr (IntEventValue<T>) {
    v.letter = 'd';
    v.integer = int{value};
    v.real = v.integer;
  } else if constexpr (DoubleEventValue<T>) {
    v.letter = 'f';
    v.real = double{value};
  } else if constexpr (std::is_same_v<std::remove_cvref_t<T>, std::string>) {
    v.letter = 's';
    v.text = value.c_str();
  } else if constexpr (StringEventValue<T>) {
    v.letter = 's';
    v.text = value;
  }
  return v;
}
