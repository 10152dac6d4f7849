// What a view's drawing area shows on the headless host: the presented pixels, as the user sees
// them, rather than the view's offscreen surface they were copied from.
#pragma once

#include "framework/core/view.h"
#include "framework/graphics/drawable.h"
#include "platform/host/headless/headless_host.h"
#include "platform/raster/surface.h"
#include "platform/window/window.h"

inline platform::Surface shown_picture(View& view) {
  platform::headless::run_pending();
  platform::Window* area = view.drawingArea->window();
  const platform::Surface whole = platform::headless::pixels(area);
  // The area's rectangle in its parent includes its border; the client lies centred inside.
  const platform::PixelRect outer = platform::window_rect(area);
  const platform::PixelRect client = platform::client_rect(area);
  const int left = outer.left + (outer.width() - client.width()) / 2;
  const int top = outer.top + (outer.height() - client.height()) / 2;
  platform::Surface out(client.width(), client.height());
  for (int y = 0; y < client.height(); ++y) {
    for (int x = 0; x < client.width(); ++x) out.set_pixel(x, y, whole.pixel(left + x, top + y));
  }
  return out;
}
