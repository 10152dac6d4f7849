// A repaint of a whole window that owes nothing to what the window remembers showing, for tests
// that compare a control's picture after its own partial repaints with a whole repaint.
#pragma once

#include <utility>

#include "platform/host/headless/headless_host.h"
#include "platform/raster/raster.h"
#include "platform/window/window.h"

namespace whole_repaint {

// Paints what is pending, then paints the window's client area over in a colour no control uses
// and asks for all of it to be repainted, as another window would: a repaint that leaves any of
// it out leaves that colour there. Returns what the host showed before and after.
struct Pictures {
  platform::Surface painted;
  platform::Surface whole;
};

inline Pictures paint_then_repaint_whole(platform::Window* window, int max_messages = 100000) {
  platform::headless::run_pending(max_messages);
  platform::Surface painted = platform::headless::pixels(window);
  if (platform::DrawContext* dc = platform::get_dc(window)) {
    platform::fill_rect(*dc, platform::client_rect(window),
                        platform::Brush{platform::BrushStyle::Solid, platform::rgb(255, 0, 255), {}});
    platform::release_dc(window, dc);
  }
  platform::invalidate_window(window, nullptr, false);
  platform::headless::run_pending(max_messages);
  return {std::move(painted), platform::headless::pixels(window)};
}

}  // namespace whole_repaint
