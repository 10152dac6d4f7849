// The damage reason of a change, from the object's paint traits before and after it.
#include "framework/core/paint_traits.h"

DamageReason change_reason(const PaintTraits& before, const PaintTraits& after) {
  // An object hidden before and after changes no pixel: such a frame has nothing to draw over
  // and takes the ordinary path.
  if (!before.shape.visible) return after.shape.visible ? DamageReason::Appeared : DamageReason::Other;
  // Hidden, moved, resized or reshaped: pixels it touched may now show what lies below.
  if (!after.shape.visible || !SameShape(before.shape, after.shape)) return DamageReason::Other;
  if (before.touches == after.touches || after.fillsShape) return DamageReason::Covering;
  return DamageReason::Other;
}
