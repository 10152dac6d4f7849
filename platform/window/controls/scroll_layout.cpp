// Scroll bar geometry, hit testing and painting.
#include "platform/window/controls/scroll_layout.h"

#include <algorithm>
#include <cstdint>

#include "platform/raster/raster.h"
#include "platform/window/controls/look.h"

namespace platform {

namespace {
// Turns a scroll bar's range and position into pixel offsets along the bar, and back again.
// layout_scroll_bar produces the ScrollLayout that hit testing, dragging, change detection and
// painting read, so a press lands on what is drawn when both get the same layout. Parts are
// half-open stretches: each starts at its first pixel and ends just before the next part.
constexpr int kMinThumb = 8;
constexpr int kThumbBevel = 2;  // look::draw_raised's two rings
}

ScrollLayout layout_scroll_bar(int length, int thickness, int min, int max, int pos, int page) {
  ScrollLayout layout;
  layout.length = std::max(0, length);
  // Capping each arrow at half the length keeps the trough from going negative: a bar 20 long and
  // 16 thick gets two arrows of 10 and an empty trough.
  layout.arrow = std::clamp(thickness, 0, layout.length / 2);
  const int trough = layout.trough_end() - layout.trough_start();
  if (max <= min) return layout;
  int thumb = layout.arrow;
  if (page > 0) {
    // Widened to 64 bits because max - min can exceed an int. With length 100, thickness 16, range
    // 0..100 and page 25, the trough is 68 and the thumb 68 * 25 / 125 = 13.
    const std::int64_t span = static_cast<std::int64_t>(max) - min + page;
    thumb = static_cast<int>(static_cast<std::int64_t>(trough) * page / span);
  }
  thumb = std::max(thumb, std::min(kMinThumb, layout.arrow));
  // A thumb that does not fit is dropped, not shrunk: length 40 and thickness 16 leave a trough of
  // 8, too short for the square thumb of 16.
  if (thumb <= 0 || thumb > trough) return layout;
  layout.thumb_length = thumb;
  const std::int64_t offset = std::clamp(pos, min, max) - static_cast<std::int64_t>(min);
  // The thumb travels trough - thumb pixels, so min puts it against the first arrow and max
  // exactly against the second. In the example above, pos 50 gives 16 + 50 * 55 / 100 = 43.
  layout.thumb_start =
      layout.arrow + static_cast<int>(offset * (trough - thumb) / (static_cast<std::int64_t>(max) - min));
  return layout;
}

ScrollPart hit_scroll_bar(const ScrollLayout& layout, int along) {
  if (along < 0 || along >= layout.length) return ScrollPart::None;
  if (along < layout.trough_start()) return ScrollPart::LineBack;
  if (along >= layout.trough_end()) return ScrollPart::LineForward;
  if (layout.thumb_length == 0) {
    // No thumb to tell the halves apart: the trough's middle does.
    return along < layout.length / 2 ? ScrollPart::PageBack : ScrollPart::PageForward;
  }
  if (along < layout.thumb_start) return ScrollPart::PageBack;
  if (along >= layout.thumb_start + layout.thumb_length) return ScrollPart::PageForward;
  return ScrollPart::Thumb;
}

int scroll_pos_for_thumb(const ScrollLayout& layout, int min, int max, int thumb_start) {
  if (max <= min || layout.thumb_length == 0) return min;
  const int slack = layout.trough_end() - layout.trough_start() - layout.thumb_length;
  if (slack <= 0) return min;
  // A drag past either end sticks at min or max.
  const std::int64_t moved = std::clamp(thumb_start - layout.trough_start(), 0, slack);
  const std::int64_t range = static_cast<std::int64_t>(max) - min;
  // Adding half the slack rounds to the nearest position. Thumb start 43 gives (27 * 100 + 27) /
  // 55 = 49, not the 50 it was laid out from: 55 pixels of travel cannot tell 100 positions apart.
  return static_cast<int>(min + (moved * range + slack / 2) / slack);
}

int thumb_change_spans(const ScrollLayout& was, const ScrollLayout& now, int from[2], int to[2]) {
  const int was_end = was.thumb_start + was.thumb_length, now_end = now.thumb_start + now.thumb_length;
  // A thumb too short for an inside is all bevel: its ends are not apart.
  if (std::min(was.thumb_length, now.thumb_length) < 2 * kThumbBevel) {
    from[0] = std::min(was.thumb_start, now.thumb_start);
    to[0] = std::max(was_end, now_end);
    return 1;
  }
  int count = 0;
  // An end that stayed put adds no span, so two equal thumbs long enough for an inside return 0.
  if (was.thumb_start != now.thumb_start) {
    from[count] = std::min(was.thumb_start, now.thumb_start);
    to[count] = std::max(was.thumb_start, now.thumb_start) + kThumbBevel;
    ++count;
  }
  if (was_end != now_end) {
    // The bevel lies inside the thumb, so the span reaches back from the nearer end. Moving a
    // 13-pixel thumb from 43 to 46 gives 43..48 and 54..59.
    const int start = std::min(was_end, now_end) - kThumbBevel, end = std::max(was_end, now_end);
    // Overlapping or touching spans become one, so no pixel is covered twice: a move from 43 to 53
    // gives 43..55 and 54..66, merged into 43..66.
    if (count == 1 && start <= to[0]) {
      to[0] = end;
    } else {
      from[count] = start;
      to[count] = end;
      ++count;
    }
  }
  return count;
}

void paint_scroll_bar(DrawContext& dc, const PixelRect& rect, bool vertical, const ScrollLayout& layout,
                      ScrollPart pressed, bool focused) {
  // A piece of the bar from a to b along it, as a rectangle of rect.
  auto span = [&](int a, int b) {
    return vertical ? PixelRect{rect.left, rect.top + a, rect.right, rect.top + b}
                    : PixelRect{rect.left + a, rect.top, rect.left + b, rect.bottom};
  };

  // The trough: the classic white-and-grey dither, black where a page press is held.
  const PixelRect trough = span(layout.trough_start(), layout.trough_end());
  // The pattern brush takes its two colours from the context, so the caller's are saved here and
  // put back after the fill.
  const ColorValue saved_text = dc.text_color;
  const ColorValue saved_back = dc.background_color;
  dc.text_color = look::kLight;
  dc.background_color = look::kFace;
  fill_rect(dc, trough, Brush{BrushStyle::Pattern8x8, 0, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}});
  dc.text_color = saved_text;
  dc.background_color = saved_back;
  if (pressed == ScrollPart::PageBack && layout.thumb_length > 0) {
    look::fill(dc, span(layout.trough_start(), layout.thumb_start), look::kDark);
  } else if (pressed == ScrollPart::PageForward && layout.thumb_length > 0) {
    look::fill(dc, span(layout.thumb_start + layout.thumb_length, layout.trough_end()), look::kDark);
  }

  const bool usable = layout.thumb_length > 0;
  // Without a thumb there is nothing to scroll, so the arrows are drawn grey, though their buttons
  // still show a press.
  const ColorValue arrow_color = usable ? look::kDark : look::kGreyText;
  auto button = [&](const PixelRect& box, bool down, look::Direction direction) {
    look::fill(dc, box, look::kFace);
    if (down) {
      look::draw_flat(dc, box);
      // The arrow moves one pixel right and down with the pressed button.
      look::draw_arrow(dc, {box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, direction, arrow_color);
    } else {
      look::draw_raised(dc, box);
      look::draw_arrow(dc, box, direction, arrow_color);
    }
  };
  button(span(0, layout.arrow), pressed == ScrollPart::LineBack,
         vertical ? look::Direction::Up : look::Direction::Left);
  button(span(layout.trough_end(), layout.length), pressed == ScrollPart::LineForward,
         vertical ? look::Direction::Down : look::Direction::Right);

  if (usable) {
    const PixelRect thumb = span(layout.thumb_start, layout.thumb_start + layout.thumb_length);
    look::fill(dc, thumb, look::kFace);
    look::draw_raised(dc, thumb);
    if (focused) {
      look::draw_focus_rect(dc, {thumb.left + 3, thumb.top + 3, thumb.right - 3, thumb.bottom - 3});
    }
  }
}

}  // namespace platform
