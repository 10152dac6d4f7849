// The pointer shape: what the window under the mouse asks for, passed to the host on a change.
#include "platform/window/window_internal.h"

namespace platform {

// Every mouse move asks the window under the pointer for its shape: only a change reaches the
// host.
void set_cursor(CursorShape shape) {
  CursorShape& current = window_detail::state().cursor;
  if (shape == current) return;
  current = shape;
  host().set_pointer(shape == CursorShape::None    ? PointerShape::Hidden
                     : shape == CursorShape::IBeam ? PointerShape::IBeam
                                                   : PointerShape::Arrow);
}

}  // namespace platform
