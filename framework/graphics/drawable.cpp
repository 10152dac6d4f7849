// Offscreen pixmaps, window drawables, and copies between them through the GC's clip rectangles.
#include "framework/graphics/drawable.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "framework/graphics/gc.h"
#include "platform/raster/clamp_int.h"
#include "platform/raster/raster.h"
#include "platform/window/window.h"

namespace {

using platform::clamp_int;

// Contexts the layer draws into start opaque and fill polygons by the winding rule.
void prepare_context(platform::DrawContext* dc) {
  if (dc == nullptr) return;
  dc->background_mode = platform::BackgroundMode::Opaque;
  dc->poly_fill_mode = platform::PolyFillMode::Winding;
}

int blit(platform::DrawContext& dst, int dst_x, int dst_y, int width, int height,
         const platform::DrawContext& src, int src_x, int src_y) {
  return platform::bit_blt(dst, dst_x, dst_y, width, height, src, src_x, src_y) ? 1 : 0;
}

}  // namespace

Drawable::~Drawable() = default;

int Drawable::copyArea(GC* gc, int destX, int destY, int width, int height, Drawable* source,
                       int srcX, int srcY) {
  if (gc == nullptr || source == nullptr || dc_ == nullptr || source->dc_ == nullptr) return 0;
  if (gc->clipCount == 0) return blit(*dc_, destX, destY, width, height, *source->dc_, srcX, srcY);

  // Sums of ints taken in 64 bits and brought to int's ends: no request can overflow.
  const platform::PixelRect target{destX, destY, clamp_int(std::int64_t{destX} + width),
                                   clamp_int(std::int64_t{destY} + height)};
  for (int i = 0; i < gc->clipCount && i < GC_MAX_CLIP_RECTS; ++i) {
    const platform::PixelRect cut =
        platform::intersect_rects(pixels_of_clip_rect(gc->clipRects[i], gc->clipOriginX, gc->clipOriginY), target);
    if (cut.empty()) continue;
    int result = blit(*dc_, cut.left, cut.top, cut.width(), cut.height(), *source->dc_,
                      clamp_int(std::int64_t{srcX} + cut.left - destX), clamp_int(std::int64_t{srcY} + cut.top - destY));
    if (result == 0) return result;
  }
  return 1;
}

Pixmap::Pixmap(int width, int height) {
  bitmap_ = new (std::nothrow) platform::Surface(width, height);
  if (bitmap_ == nullptr) return;
  width_ = bitmap_->width();
  height_ = bitmap_->height();
  memoryContext_ = platform::DrawContext(bitmap_, 0, 0, bitmap_->bounds());
  dc_ = &memoryContext_;
  prepare_context(dc_);
}

Pixmap::~Pixmap() { release(); }

void Pixmap::release() {
  dc_ = nullptr;
  memoryContext_ = platform::DrawContext();
  delete bitmap_;
  bitmap_ = nullptr;
  width_ = 0;
  height_ = 0;
}

Pixmap* createPixmap(WindowDrawable* window, int width, int height) {
  // Every surface has the one pixel format, so the window is not needed to make a compatible
  // bitmap; it stays in the signature for callers that think in terms of a target window.
  (void)window;
  Pixmap* pixmap = new (std::nothrow) Pixmap(width, height);
  if (pixmap != nullptr && pixmap->drawContext() == nullptr) {
    delete pixmap;
    return nullptr;
  }
  return pixmap;
}

void destroyPixmap(Pixmap* pixmap) {
  if (pixmap == nullptr) return;
  pixmap->release();
  delete pixmap;
}

WindowDrawable::~WindowDrawable() { dropWindow(); }

void WindowDrawable::dropWindow() {
  if (window_ == nullptr) return;
  if (dc_ != nullptr) platform::release_dc(window_, dc_);
  dc_ = nullptr;
  platform::Window* window = window_;
  window_ = nullptr;
  platform::destroy_window(window);
}

void WindowDrawable::destroyWindow() { dropWindow(); }

platform::Window* WindowDrawable::attachWindow(platform::Window* window) {
  if (window_ != nullptr && dc_ != nullptr) platform::release_dc(window_, dc_);
  dc_ = nullptr;
  platform::Window* previous = window_;
  window_ = window;
  if (window_ != nullptr) {
    dc_ = platform::get_dc(window_);
    prepare_context(dc_);
  }
  return previous;
}

int copyArea(Drawable* source, Drawable* dest, GC* gc, int srcX, int srcY, int width, int height,
             int destX, int destY) {
  if (dest == nullptr) return 0;
  return dest->copyArea(gc, destX, destY, width, height, source, srcX, srcY);
}
