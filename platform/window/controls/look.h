// The controls' shared look: the classic grey face with light top-left and dark bottom-right
// bevels, the dotted focus rectangle, arrows, and captions in the proportional system font.
#pragma once

#include <string_view>

#include "platform/raster/draw_context.h"

namespace platform::look {

constexpr ColorValue kFace = rgb(192, 192, 192);
constexpr ColorValue kLight = rgb(255, 255, 255);
constexpr ColorValue kShadow = rgb(128, 128, 128);
constexpr ColorValue kDark = rgb(0, 0, 0);
constexpr ColorValue kGreyText = rgb(128, 128, 128);

void fill(DrawContext& dc, const PixelRect& rect, ColorValue color);
// Two-pixel raised bevel just inside rect: white outside top-left, black outside bottom-right,
// grey inside bottom-right. The inside is left alone.
void draw_raised(DrawContext& dc, const PixelRect& rect);
// The held-down look: a black ring with a grey ring inside it.
void draw_pressed(DrawContext& dc, const PixelRect& rect);
// A one-pixel grey ring: a scroll arrow held down.
void draw_flat(DrawContext& dc, const PixelRect& rect);
// Every other pixel of the rectangle's outline, starting at its top-left corner.
void draw_focus_rect(DrawContext& dc, const PixelRect& rect);

enum class Direction { Left, Right, Up, Down };
// A solid triangle centred in box, its size following the box's smaller side.
void draw_arrow(DrawContext& dc, const PixelRect& box, Direction direction, ColorValue color);

int text_width(std::string_view text);  // in the proportional system font
int text_height();
// Draws text with its cell's top-left at (x, y), leaving the background as it is.
void draw_text(DrawContext& dc, int x, int y, std::string_view text, ColorValue color);

}  // namespace platform::look
