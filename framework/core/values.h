// Value forms of the operations that hand back heap objects for the caller to delete: where an
// object's part is, and the Action transforms. Nothing to delete, nothing to leak.
//
//   Location corner = lumeq::Locate(*bar, PART_SW);
//   Action back = lumeq::Reverse(path);
#pragma once

#include <optional>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/location.h"

namespace lumeq {

// The object's Locate(part): (0, 0) once a deletion took effect.
Location Locate(AnimObject& object, int part);

// The transforms of the same names, leaving the argument as it is.
Action CopyAs(const Action& action, const char* newType);
Action Reverse(const Action& action);
Action Smooth(const Action& action);
Action Rotate(const Action& action, int degrees);
Action Scale(const Action& action, double sx, double sy);
Action AddToEach(const Action& action, double ax, double ay);
Action Retime(const Action& action, double r);
Action Repeat(const Action& action, int k);
Action Concatenate(const Action& first, const Action& second);
// Empty when the lengths differ.
std::optional<Action> Combine(const Action& first, const Action& second);
// The action with k offsets (0, 0) added before its first (after its last) offset; the
// member forms pad the receiver itself and return a copy of it as it was.
Action PadFront(const Action& action, int k);
Action PadBack(const Action& action, int k);
Action TrimFront(const Action& action, int k);
Action TrimBack(const Action& action, int k);
Action FitTo(const Action& action, const Location& from, const Location& to);

}  // namespace lumeq
