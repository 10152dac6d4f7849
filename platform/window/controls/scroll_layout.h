// Where the arrows, trough and thumb of a scroll bar lie, which part a point hits, the position
// a dragged thumb stands for, and painting a bar. Shared by the scroll bar control and the edit
// control's own bars; measured along the bar, so one code serves both orientations.
#pragma once

#include "platform/raster/draw_context.h"

namespace platform {

enum class ScrollPart { None, LineBack, LineForward, PageBack, PageForward, Thumb };

struct ScrollLayout {
  int length = 0;        // along the bar
  int arrow = 0;         // each arrow's size along the bar
  int thumb_start = 0;   // from the bar's start
  int thumb_length = 0;  // 0: no thumb (empty range, or no room)

  int trough_start() const { return arrow; }
  int trough_end() const { return length - arrow; }
};

// page 0 gives a square thumb as thick as the bar (the classic control); a positive page makes
// the thumb show how much of the range a page covers. pos is clamped into min..max.
ScrollLayout layout_scroll_bar(int length, int thickness, int min, int max, int pos, int page);
ScrollPart hit_scroll_bar(const ScrollLayout& layout, int along);
// The position whose thumb would start at thumb_start (rounded to the nearest, clamped).
int scroll_pos_for_thumb(const ScrollLayout& layout, int min, int max, int thumb_start);

// Where along a bar two of its pictures differ when only the thumb moved or changed its length:
// at most two spans, around the thumb's two ends, since the inside of a thumb and the trough away
// from it look the same in both. For two layouts of the same length and arrows that both have a
// thumb, painted unfocused with nothing pressed. Writes the spans to from/to; returns how many.
int thumb_change_spans(const ScrollLayout& was, const ScrollLayout& now, int from[2], int to[2]);

// Paints a bar filling rect. pressed: the part held down with the pointer still over it.
void paint_scroll_bar(DrawContext& dc, const PixelRect& rect, bool vertical, const ScrollLayout& layout,
                      ScrollPart pressed, bool focused);

}  // namespace platform
