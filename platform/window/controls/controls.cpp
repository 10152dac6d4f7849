// Registers the built-in control classes with the window system.
#include "platform/window/controls/controls.h"

namespace platform {

void register_builtin_controls() {
  // No flag of our own: the registry refuses a name that is taken, so a second call (or one
  // after the window system was reset for the next test) does exactly what is needed.
  const Brush face{BrushStyle::Solid, rgb(192, 192, 192), {}};
  const Brush none{BrushStyle::Null, 0, {}};
  const Brush white{BrushStyle::Solid, rgb(255, 255, 255), {}};

  register_window_class({"button", &button_proc, face, CursorShape::Arrow, false});
  register_window_class({"static", &static_text_proc, none, CursorShape::Arrow, false});
  register_window_class({"scrollbar", &scroll_bar_proc, none, CursorShape::Arrow, false});
  register_window_class({"edit", &edit_proc, white, CursorShape::IBeam, false});
}

}  // namespace platform
