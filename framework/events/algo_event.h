// A typed algorithm event: its name and its signature in one constant, so that a send with the
// wrong values is refused by the compiler.
//
//   constexpr AlgoEvent<"dd"> VISIT{"VISIT"};
//   animator.Register(VISIT);            // the same as AlgoEvtRegister("VISIT", "dd")
//   animator.Send(VISIT, vertex, count);  // Send(VISIT, 42.7, count) does not compile
#pragma once

#include <cstddef>

#include "framework/events/event_values.h"

// A signature as a template argument: the letters of a string literal ("" for none).
template <std::size_t N>
struct EventSignature {
  char letters[N] = {};
  constexpr EventSignature(const char (&text)[N]) {  // NOLINT: implicit, for AlgoEvent<"dd">
    for (std::size_t i = 0; i < N; ++i) letters[i] = text[i];
  }
  constexpr int size() const { return static_cast<int>(N) - 1; }
  constexpr int count(char letter) const {
    int n = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) n += letters[i] == letter;
    return n;
  }
  constexpr bool valid() const { return count('d') + count('f') + count('s') == size(); }
};

template <EventSignature Signature>
struct AlgoEvent {
  static_assert(Signature.valid(), "signature letters are d (int), f (double) and s (string)");
  static_assert(Signature.count('d') <= 16 && Signature.count('f') <= 16 && Signature.count('s') <= 16,
                "an event has at most 16 values of each type");
  static constexpr const char* signature = Signature.letters;
  const char* name;
};

// Whether the value types fit the signature, letter by letter.
template <EventSignature Signature, typename... Values>
constexpr bool event_values_fit() {
  if (static_cast<int>(sizeof...(Values)) != Signature.size()) return false;
  int i = 0;
  return (event_value_fits<Values>(Signature.letters[i++]) && ... && true);
}
