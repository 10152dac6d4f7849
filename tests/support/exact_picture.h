// Checks a whole program run frame by frame: after every frame a view shows, its offscreen
// picture must equal what a full redraw of the same frame draws.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/view.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "platform/host/headless/headless_host.h"
#include "platform/raster/surface.h"
#include "tests/support/picture_difference.h"

namespace exact_picture {

// What a full redraw of the view's current frame draws, made on a scratch surface so that the
// run itself goes on undisturbed: the view's surface, damage, clip and window stay as they were.
inline platform::Surface full_redraw(View& view) {
  Pixmap* kept = view.pixmap;
  Pixmap* scratch = createPixmap(nullptr, kept->width(), kept->height());
  // Only the clip is put back: colours, styles and fonts are the business of the modules that
  // set them, which keep track of what they last set in the GC.
  GC& gc = *currentGC();
  const GC saved_clip = gc;
  const double box[4] = {view.minX, view.maxX, view.minY, view.maxY};
  const int shown = view.shown;
  view.pixmap = scratch;
  view.shown = 0;  // nothing reaches the window
  view.RedrawAll();
  view.shown = shown;
  view.pixmap = kept;
  view.minX = box[0];
  view.maxX = box[1];
  view.minY = box[2];
  view.maxY = box[3];
  gc.clipOriginX = saved_clip.clipOriginX;
  gc.clipOriginY = saved_clip.clipOriginY;
  gc.clipCount = saved_clip.clipCount;
  for (int i = 0; i < GC_MAX_CLIP_RECTS; ++i) gc.clipRects[i] = saved_clip.clipRects[i];
  platform::Surface picture = *scratch->surface();
  destroyPixmap(scratch);
  return picture;
}

struct Tally {
  View* view = nullptr;
  int frames = 0;     // frames compared
  int differing = 0;  // frames whose picture was not the full redraw's
  int first = -1;     // the first of them
  long pixels = 0;    // pixels that differed, over all frames
};

inline Tally tally;

inline void on_frame(View* view, int frame, void*) {
  if (view->shown && view->pixmap != nullptr) {
    const long pixels = picture::difference(*view->pixmap->surface(), full_redraw(*view)).pixels;
    ++tally.frames;
    if (pixels != 0) {
      if (tally.first < 0) tally.first = frame;
      ++tally.differing;
      tally.pixels += pixels;
    }
  }
  view->AddTimerCallback(frame + 1, on_frame, nullptr);
}

inline bool armed(const View& view) {
  for (const TimerCallback* c = view.callbacks; c != nullptr; c = c->next) {
    if (c->function == on_frame) return true;
  }
  return false;
}

// Open drops a view's timer callbacks, so the check is put back whenever the open view lost it.
// Call from the host's idle hook: every empty peek comes there, within every frame.
inline void rearm() {
  View* view = tally.view;
  if (view != nullptr && view->open != 0 && view->inCallback == 0 && !armed(*view)) {
    view->AddTimerCallback(view->time, on_frame, nullptr);
  }
}

// Starts checking the view's frames; the caller's idle hook calls rearm.
inline void watch(View& view) {
  tally = Tally{};
  tally.view = &view;
}

// "EXACT: <n> frames, <m> differ ..."; a run whose every frame matched says "0 differ".
inline std::string report() {
  char line[160];
  std::snprintf(line, sizeof line, "EXACT: %d frames, %d differ (first at frame %d, %ld pixels in all)",
                tally.frames, tally.differing, tally.first, tally.pixels);
  return line;
}

}  // namespace exact_picture
