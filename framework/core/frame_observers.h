// Who is told what a view shows: after every copy of a view's offscreen picture to its window,
// each observer gets the view, the rectangle that was copied and the picture it came from.
#pragma once

#include "platform/raster/surface.h"

class View;

// What View::PresentingFrame() says during a copy that no frame step made: the picture redrawn
// for an expose, a resize, the Refresh button or a new background.
constexpr int NOT_A_FRAME = -1;

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // damage: the pixels of the drawing area that changed on screen, in drawing-area pixels and
  // within pixels' bounds; pixels: the view's offscreen picture, whose damage rectangle the
  // window now shows. view.PresentingFrame() tells which animation frame this copy shows.
  // A frame step that copies nothing (its damage lies outside the picture) reports nothing: its
  // frame shows the same picture as the one before.
  virtual void FramePresented(View& view, const platform::PixelRect& damage,
                              const platform::Surface& pixels) = 0;
};

// Observers are called in the order they were added. Adding one twice adds it once; removing
// one that is not there does nothing. An observer may remove itself while it is called.
void AddFrameObserver(FrameObserver* observer);
void RemoveFrameObserver(FrameObserver* observer);

// Called by the view right after each copy to its window.
void NotifyFramePresented(View& view, const platform::PixelRect& damage, const platform::Surface& pixels);
