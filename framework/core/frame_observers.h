// Who is told what a view shows: after every copy of a view's offscreen picture to its window,
// each observer gets the view, the rectangles that were copied and the picture they came from.
#pragma once

#include <span>

#include "platform/raster/surface.h"

class View;

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // copied: the rectangles of the drawing area the window shows anew, in drawing-area pixels,
  // within pixels' bounds, none empty; they may overlap. Only they can have changed on screen;
  // a frame that changed nothing gives none. pixels: the view's offscreen picture, which the
  // window now shows within them. view.PresentingFrame() tells which animation frame this copy
  // shows. A frame step that copies nothing (its damage lies outside the picture) reports
  // nothing: its frame shows the same picture as the one before.
  virtual void FramePresented(View& view, std::span<const platform::PixelRect> copied,
                              const platform::Surface& pixels) = 0;
};

// Observers are called in the order they were added. Adding one twice adds it once; removing
// one that is not there does nothing. An observer may remove itself while it is called.
void AddFrameObserver(FrameObserver* observer);
void RemoveFrameObserver(FrameObserver* observer);

// Called by the view right after each copy to its window.
void NotifyFramePresented(View& view, std::span<const platform::PixelRect> copied, const platform::Surface& pixels);
