// Who is told what a view shows: after every copy of a view's offscreen picture to its window,
// each observer gets the view, the rectangle that was copied and the picture it came from.
#pragma once

#include "platform/raster/surface.h"

class View;

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // damage: the pixels of the drawing area that changed on screen, in drawing-area pixels and
  // within pixels' bounds; pixels: the view's offscreen picture, whose damage rectangle the
  // window now shows.
  virtual void FramePresented(View& view, const platform::PixelRect& damage,
                              const platform::Surface& pixels) = 0;
};

// Observers are called in the order they were added. Adding one twice adds it once; removing
// one that is not there does nothing. An observer may remove itself while it is called.
void AddFrameObserver(FrameObserver* observer);
void RemoveFrameObserver(FrameObserver* observer);

// Called by the view right after each copy to its window.
void NotifyFramePresented(View& view, const platform::PixelRect& damage, const platform::Surface& pixels);
