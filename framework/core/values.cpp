// Value forms of Locate and the Action transforms: each takes over the heap result of the
// member form.
#include "framework/core/values.h"

#include <memory>
#include <utility>

namespace lumeq {
namespace {

// Takes ownership of located. The value is copied out before the delete, and a null pointer gives
// (0, 0) instead of being dereferenced.
Location take(Location* located) {
  const Location value = located != nullptr ? *located : Location();
  delete located;
  return value;
}

// Takes ownership of result, which must not be null: unlike the Location form, this one
// dereferences it unchecked. The returned Action is built from *owned before owned goes out of
// scope and deletes the heap object.
Action take(Action* result) {
  std::unique_ptr<Action> owned(result);
  return std::move(*owned);
}

}  // namespace

Location Locate(AnimObject& object, int part) { return take(object.Locate(part)); }

Action CopyAs(const Action& action, const char* newType) { return take(action.CopyAs(newType)); }
Action Reverse(const Action& action) { return take(action.Reverse()); }
Action Smooth(const Action& action) { return take(action.Smooth()); }
Action Rotate(const Action& action, int degrees) { return take(action.Rotate(degrees)); }
Action Scale(const Action& action, double sx, double sy) { return take(action.Scale(sx, sy)); }
Action AddToEach(const Action& action, double ax, double ay) {
  return take(action.AddToEach(ax, ay));
}
Action Retime(const Action& action, double r) { return take(action.Retime(r)); }
Action Repeat(const Action& action, int k) { return take(action.Repeat(k)); }
Action Concatenate(const Action& first, const Action& second) {
  return take(first.Concatenate(second));
}

std::optional<Action> Combine(const Action& first, const Action& second) {
  Action* combined = first.Combine(second);
  // A null result has to be caught here, since take would dereference it.
  if (combined == nullptr) return std::nullopt;
  return take(combined);
}

Action PadFront(const Action& action, int k) {
  Action padded(action);
  // The padding lands in the local copy, so action stays as it was. The returned object is the
  // unpadded state: with 20 offsets and k = 3, padded has 23 and the deleted one 20.
  delete padded.PadFront(k);
  return padded;
}

Action PadBack(const Action& action, int k) {
  Action padded(action);
  // As in PadFront, the result wanted is the receiver, so passing the returned pointer to take
  // would give back the unpadded action.
  delete padded.PadBack(k);
  return padded;
}

Action TrimFront(const Action& action, int k) { return take(action.TrimFront(k)); }
Action TrimBack(const Action& action, int k) { return take(action.TrimBack(k)); }
Action FitTo(const Action& action, const Location& from, const Location& to) {
  return take(action.FitTo(from, to));
}

}  // namespace lumeq
