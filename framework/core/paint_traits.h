// PaintTraits: what an object owes the choice of what a frame redraws, stated by its kind in one
// struct, and the damage reason of a change worked out from the traits before and after it.
#pragma once

#include <cstdint>

#include "framework/core/damage_reason.h"
#include "framework/core/pixel_shape.h"

struct PaintTraits {
  // Every pixel Draw may touch lies in the shape's footprint (and, for segments, within their
  // reach); an invisible object touches nothing.
  PixelShape shape;
  // Draw writes every pixel it touches with a value that does not depend on what the pixel held
  // (solid and pattern pens and brushes do; blended glyph edges do not), so drawing the object
  // again over a picture gives what drawing it once gives. Only such objects are drawn over.
  bool paintsOpaquely = false;
  // Which pixels of the shape Draw touches, as a key: two states of one object with the same
  // shape and the same key touch exactly the same pixels (perhaps in other colours). A kind
  // that paints opaquely must give a key that changes whenever that set may change.
  std::uint32_t touches = 0;
  // Draw touches every pixel that any state of the object with this shape touches (a solid or
  // pattern fill with a thin outline): a change to this state covers all of the old pixels.
  bool fillsShape = false;
};

// Why an object changed from before to after, for an object that stayed in its place in the
// stack: Appeared when it was hidden before and is shown now, Covering when it now touches every
// pixel it touched before, else Other.
DamageReason change_reason(const PaintTraits& before, const PaintTraits& after);
