// Drawing surfaces: the Drawable base, offscreen Pixmaps and windows used as drawing targets.
#pragma once

#include "framework/framework_fwd.h"
#include "platform/platform_fwd.h"
#include "platform/raster/draw_context.h"
#include "platform/raster/surface.h"

class Drawable {
 public:
  virtual ~Drawable();
  // Copies the width x height block at (srcX, srcY) of source to (destX, destY) of this surface,
  // limited to the GC's clip rectangles. Nonzero on success.
  virtual int copyArea(GC* gc, int destX, int destY, int width, int height, Drawable* source,
                       int srcX, int srcY);

  // What the primitives draw into; null while the surface has no context.
  platform::DrawContext* drawContext() const { return dc_; }

 protected:
  platform::DrawContext* dc_ = nullptr;
};

// An offscreen bitmap with a context of its own.
class Pixmap : public Drawable {
 public:
  Pixmap(int width, int height);
  ~Pixmap() override;
  Pixmap(const Pixmap&) = delete;
  Pixmap& operator=(const Pixmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  platform::Surface* surface() { return bitmap_; }
  const platform::Surface* surface() const { return bitmap_; }

 private:
  friend void destroyPixmap(Pixmap* pixmap);
  void release();

  platform::Surface* bitmap_ = nullptr;
  platform::DrawContext memoryContext_{};
  int width_ = 0;
  int height_ = 0;
};

// A window used as a drawing target; it holds the window's context from attachWindow until
// destroyWindow or its destruction.
class WindowDrawable : public Drawable {
 public:
  WindowDrawable() = default;
  ~WindowDrawable() override;
  WindowDrawable(const WindowDrawable&) = delete;
  WindowDrawable& operator=(const WindowDrawable&) = delete;

  virtual void destroyWindow();
  // Takes the window's context; returns the window held before.
  virtual platform::Window* attachWindow(platform::Window* window);

  platform::Window* window() const { return window_; }

 private:
  void dropWindow();

  platform::Window* window_ = nullptr;
};

// A pixmap of width x height in the screen's format for the given window (which may be null:
// every surface here has the one pixel format). Null when memory is exhausted.
Pixmap* createPixmap(WindowDrawable* window, int width, int height);
void destroyPixmap(Pixmap* pixmap);  // null is ignored

// Calls dest's copyArea with the arguments in its order.
int copyArea(Drawable* source, Drawable* dest, GC* gc, int srcX, int srcY, int width, int height,
             int destX, int destY);
