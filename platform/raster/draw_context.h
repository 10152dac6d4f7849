// What a drawing context holds for the framework: target surface and origin, pen, brush,
// colours, modes, font, current position and an open path. The primitives live in raster.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform_fwd.h"
#include "platform/raster/surface.h"

namespace platform {

enum class PenDash { Solid, Dash, Dot, Null };  // Null: the pen draws nothing

// Width 0 (and 1) is the thinnest line: one pixel, last pixel excluded. Wider pens are
// geometric: flat end caps, mitre joins.
struct Pen {
  PenDash dash = PenDash::Solid;
  int width = 0;
  ColorValue color = 0;
};

enum class BrushStyle { Solid, Pattern8x8, Null };  // Null: no interior

// An 8x8 pattern brush is tiled from the surface origin and is opaque: a 0 bit paints the
// context's text colour, a 1 bit its background colour. Row 0 is the top row; the most
// significant bit of a row byte is the leftmost pixel.
struct Brush {
  BrushStyle style = BrushStyle::Solid;
  ColorValue color = 0xFFFFFF;
  std::array<std::uint8_t, 8> pattern{};
};

enum class BackgroundMode { Opaque, Transparent };
enum class PolyFillMode { Alternate, Winding };

// Text alignment flags; left and top are 0.
constexpr int TEXT_ALIGN_LEFT = 0;
constexpr int TEXT_ALIGN_TOP = 0;
constexpr int TEXT_ALIGN_BOTTOM = 8;
constexpr int TEXT_ALIGN_BASELINE = 24;

// Receives the surface rectangle each primitive may have touched (already clipped), so that the
// window layer can present only what changed.
class DamageSink {
 public:
  virtual ~DamageSink() = default;
  virtual void damaged(const PixelRect& surface_rect) = 0;
};

struct PathSegment {
  PixelPoint from;
  PixelPoint to;
};

class DrawContext {
 public:
  DrawContext() = default;
  // origin: where logical (0, 0) lies on the surface; clip: the surface rectangle drawing may touch.
  DrawContext(Surface* target, int origin_x, int origin_y, const PixelRect& clip);

  Surface* surface = nullptr;
  int origin_x = 0;
  int origin_y = 0;
  PixelRect clip{};          // in surface coordinates, already within the surface
  DamageSink* damage = nullptr;

  Pen pen{};
  Brush brush{};
  ColorValue text_color = 0;
  ColorValue background_color = 0xFFFFFF;
  BackgroundMode background_mode = BackgroundMode::Opaque;
  int text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
  const Font* font = nullptr;  // null: the proportional system font
  PolyFillMode poly_fill_mode = PolyFillMode::Alternate;
  PixelPoint current{};        // current position, logical coordinates

  // An open path records segments instead of drawing them (between begin_path and end_path).
  bool path_open = false;
  bool path_closed = false;    // end_path has run and the path awaits stroking or filling
  std::vector<PathSegment> path;
};

}  // namespace platform
