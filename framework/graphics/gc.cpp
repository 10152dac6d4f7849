// The graphics context and its setters.
#include "framework/graphics/gc.h"

#include <new>

#include "framework/graphics/graphics_messages.h"
#include "framework/graphics/graphics_state.h"
#include "framework/shell/print.h"
#include "platform/raster/clamp_int.h"
#include "platform/text/font.h"

namespace {
// Holds the single drawing-state record and the setters that change it; nothing here draws.
// createGC only allocates, so install_current_gc must follow before currentGC returns the new
// record. The setters just store values, which take effect when a primitive next reads them. Fonts
// are kept by pointer and must outlive their use, while clip rectangles and stipple bits are
// copied.
GC* current_gc = nullptr;
}

GC* createGC() {
  GC* gc = new (std::nothrow) GC();
  if (gc != nullptr) gc->font = &platform::system_font();
  return gc;
}

GC* currentGC() { return current_gc; }

void install_current_gc(GC* gc) { current_gc = gc; }

// With r spanning columns 5 up to but excluding 15, this gives x 5 and width 9;
// pixels_of_clip_rect adds the 1 back.
ClipRect clip_rect_covering(const platform::PixelRect& r) { return {r.left, r.top, r.width() - 1, r.height() - 1}; }

platform::PixelRect pixels_of_clip_rect(const ClipRect& c, std::int64_t origin_x, std::int64_t origin_y) {
  // Summed in 64 bits so that large origins cannot overflow before clamp_int narrows the edges.
  const std::int64_t left = origin_x + c.x, top = origin_y + c.y;
  return {platform::clamp_int(left), platform::clamp_int(top), platform::clamp_int(left + c.width + 1),
          platform::clamp_int(top + c.height + 1)};
}

int gcSetClipRectangles(GC* gc, int xOrigin, int yOrigin, ClipRect* rects, int n, int ordering) {
  (void)ordering;
  // Tested before the null check, so an excessive count ends the program even without a GC.
  if (n > GC_MAX_CLIP_RECTS) {
    graphics_message("Exceeded the max number of clipping rectangles allowed\n");
    program_exit(-1);
  }
  if (gc == nullptr) return 1;
  // A negative count or a missing array leaves no rectangles, which means no clipping.
  if (n < 0 || rects == nullptr) n = 0;
  gc->clipOriginX = xOrigin;
  gc->clipOriginY = yOrigin;
  gc->clipCount = n;
  for (int i = 0; i < n; ++i) gc->clipRects[i] = rects[i];
  return 1;
}

int gcSetClipMask(GC* gc, int mask) {
  if (mask != 0) return 0;
  if (gc != nullptr) gc->clipCount = 0;
  return 1;
}

void gcSetBackground(GC* gc, ColorValue color) {
  if (gc != nullptr) gc->background = color;
}

void gcSetForeground(GC* gc, ColorValue color) {
  if (gc == nullptr) return;
  gc->foreground = color;
  // Primitives take the pen colour from penBrush, not from foreground, so the copies must change
  // together.
  gc->penBrush.color = color;
  gc->fillBrush.color = color;
}

void gcSetLineAttributes(GC* gc, int width, int dashStyle, int capStyle, int joinStyle) {
  if (gc == nullptr) return;
  gc->penWidth = width;
  gc->penStyle = dashStyle | PS_GEOMETRIC | capStyle | joinStyle;
}

void gcSetFont(GC* gc, const platform::Font* font) {
  if (gc != nullptr) gc->font = font;
}

void gcSetFillStyle(GC* gc, int style) {
  if (gc != nullptr) gc->fillBrush.style = style;
}

void gcSetStipple(GC* gc, const Stipple* stipple) {
  if (gc == nullptr || stipple == nullptr) return;
  // Copies only the bits; the pattern shows once gcSetFillStyle selects BS_PATTERN8X8.
  gc->fillBrush.pattern = stipple->bits;
}
