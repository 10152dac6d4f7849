// Line: arrowhead geometry, the width/style mapping, drawing, measuring and hit testing.
#include "framework/objects/line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/core/paint_traits.h"
#include "framework/core/view.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/styles.h"
#include "framework/objects/field_text.h"
#include "framework/objects/unit_fraction.h"

namespace {

// A Line counts as under a point closer to it than this many world units.
constexpr double LINE_HIT_DISTANCE = 0.01;
// Arrowhead strokes are this long, or as long as the segment when it is shorter.
constexpr double ARROW_STROKE_LENGTH = 0.025;

void widen(double px, double py, double* minX, double* minY, double* maxX, double* maxY) {
  if (px < *minX) *minX = px;
  if (px > *maxX) *maxX = px;
  if (py < *minY) *minY = py;
  if (py > *maxY) *maxY = py;
}

}  // namespace

void ArrowWings(double a, double b, double wings[4]) {
  if (a == 0.0 && b == 0.0) {
    wings[0] = wings[1] = wings[2] = wings[3] = 0.0;
    return;
  }
  double length = std::sqrt(a * a + b * b);
  double h = length < ARROW_STROKE_LENGTH ? length : ARROW_STROKE_LENGTH;
  // The direction measured from +y towards +x. The two constants are the ones the arrowheads
  // have always been drawn with; they put the strokes about 162 degrees either side.
  double phi = std::atan2(a, b);
  double g = -(phi + 1.256636);
  double k = 3.14159 - (phi - 1.256636);
  wings[0] = h * std::cos(g);
  wings[1] = h * std::sin(g);
  wings[2] = h * std::cos(k);
  wings[3] = h * std::sin(k);
}

int LineStyleCode(double width, double style) {
  int widthClass = width > 0.666667 ? 2 : (width > 0.333333 ? 1 : 0);
  int styleClass = style < 0.333333 ? 2 : (style < 0.666667 ? 1 : 0);
  return 3 * widthClass + styleClass;
}

LineImpl::LineImpl(View* v, int vis, double px, double py, double ddx, double ddy,
                   const char* name, double w, double s, int arrowBits)
    : AnimObjectImpl(v, vis, px, py) {
  kind = KIND_LINE;
  dx = ddx;
  dy = ddy;
  copy_field(colorName, sizeof colorName, name);
  // The colour is looked up under the name as given, so a name too long for the field is not
  // mistaken for a shorter colour.
  color = load_color(name);
  width = w;
  style = s;
  arrow = arrowBits;
  ComputeWings();
}

void LineImpl::ComputeWings() {
  // Wings follow the same bits that drawing and measuring read, so every arrow value draws
  // only heads that were computed.
  if (arrow & ARROW_END) ArrowWings(dx, dy, endWings);
  if (arrow & ARROW_START) ArrowWings(-dx, -dy, startWings);
}

AnimObjectImpl* LineImpl::Clone() const { return new LineImpl(*this); }

void LineImpl::KindTrans(const char* type, double a, double b) {
  if (std::strcmp(type, "FILL") == 0) {
    // A change of width changes the pixels the pen reaches, so the old ones are repainted too.
    Damage();
    width = clamp_unit(width + a);
    style = clamp_unit(style + b);
    Damage();
  } else if (std::strcmp(type, "RESIZE") == 0) {
    Damage();
    dx += a;
    dy += b;
    ComputeWings();
    Damage();
  } else if (std::strcmp(type, "COLOR") == 0) {
    color = DecodeColor(a);
    Damage();
  }
}

int LineImpl::PixelSegments(int segments[5][4]) const {
  const double endX = x + dx;
  const double endY = y + dy;
  const int x1 = view->ToPixelX(x), y1 = view->ToPixelY(y);
  const int x2 = view->ToPixelX(endX), y2 = view->ToPixelY(endY);
  int n = 0;
  auto add = [&](int a, int b, int c, int d) {
    segments[n][0] = a;
    segments[n][1] = b;
    segments[n][2] = c;
    segments[n][3] = d;
    ++n;
  };
  add(x1, y1, x2, y2);
  if (arrow & ARROW_END) {
    add(x2, y2, view->ToPixelX(endX + endWings[0]), view->ToPixelY(endY + endWings[1]));
    add(x2, y2, view->ToPixelX(endX + endWings[2]), view->ToPixelY(endY + endWings[3]));
  }
  if (arrow & ARROW_START) {
    add(x1, y1, view->ToPixelX(x + startWings[0]), view->ToPixelY(y + startWings[1]));
    add(x1, y1, view->ToPixelX(x + startWings[2]), view->ToPixelY(y + startWings[3]));
  }
  return n;
}

int LineImpl::PenReach() const {
  // A pen of width w paints pixel centres within w/2 of the segment; a thin line strays half a
  // pixel from it. One pixel more covers both roundings.
  return line_style_width(LineStyleCode(width, style)) / 2 + 1;
}

void LineImpl::Paint(int colorIndex) {
  if (!visible || view == nullptr) return;
  Pixmap* pixmap = view->GetPixmap();
  GC* gc = currentGC();
  if (pixmap == nullptr || gc == nullptr) return;
  int segments[5][4];
  const int n = PixelSegments(segments);
  set_color(colorIndex);
  const int code = LineStyleCode(width, style);
  int keptStyle = 0;
  if (code != 0) keptStyle = line_style(code);
  for (int i = 0; i < n; ++i) {
    drawLine(pixmap, gc, segments[i][0], segments[i][1], segments[i][2], segments[i][3]);
  }
  if (code != 0) line_style(keptStyle);
}

platform::PixelRect LineImpl::SegmentsFootprint(const int segments[][4], int n, int reach) {
  std::int64_t left = segments[0][0], top = segments[0][1], right = left, bottom = top;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 4; k += 2) {
      left = std::min<std::int64_t>(left, segments[i][k]);
      right = std::max<std::int64_t>(right, segments[i][k]);
      top = std::min<std::int64_t>(top, segments[i][k + 1]);
      bottom = std::max<std::int64_t>(bottom, segments[i][k + 1]);
    }
  }
  // Pixel coordinates are within +-VIEW_PIXEL_LIMIT, so these fit an int.
  return {static_cast<int>(left - reach), static_cast<int>(top - reach), static_cast<int>(right + reach + 1),
          static_cast<int>(bottom + reach + 1)};
}

PaintTraits LineImpl::Traits() {
  PaintTraits traits;
  if (view == nullptr) return traits;
  PixelShape& shape = traits.shape;
  static_assert(PixelShape::kMaxSegments == 5, "a line and two arrowheads");
  shape.segmentCount = PixelSegments(shape.segments);
  shape.reach = PenReach();
  shape.footprint = SegmentsFootprint(shape.segments, shape.segmentCount, shape.reach);
  shape.visible = visible != 0;
  // Every pen, thin or wide, solid or dashed, writes its colour into the pixels it lights; the
  // same pen over the same segments lights the same pixels.
  traits.paintsOpaquely = true;
  traits.touches = static_cast<std::uint32_t>(LineStyleCode(width, style));
  return traits;
}

void LineImpl::Draw() { Paint(color); }

void LineImpl::Erase() {
  if (view != nullptr) Paint(view->GetBackground());
}

Location* LineImpl::Locate(int part) { return CompassLocate(part); }

void LineImpl::SegmentBox(double* minX, double* minY, double* maxX, double* maxY) const {
  if (dx > 0) {
    *minX = x;
    *maxX = x + dx;
  } else {
    *minX = x + dx;
    *maxX = x;
  }
  if (dy > 0) {
    *minY = y;
    *maxY = y + dy;
  } else {
    *minY = y + dy;
    *maxY = y;
  }
}

void LineImpl::BoundingBox(double* minX, double* minY, double* maxX, double* maxY) {
  SegmentBox(minX, minY, maxX, maxY);
  if (arrow & ARROW_END) {
    widen(x + dx + endWings[0], y + dy + endWings[1], minX, minY, maxX, maxY);
    widen(x + dx + endWings[2], y + dy + endWings[3], minX, minY, maxX, maxY);
  }
  if (arrow & ARROW_START) {
    widen(x + startWings[0], y + startWings[1], minX, minY, maxX, maxY);
    widen(x + startWings[2], y + startWings[3], minX, minY, maxX, maxY);
  }
}

int LineImpl::Contains(double px, double py) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  SegmentBox(&minX, &minY, &maxX, &maxY);
  const bool outsideX = px < minX || px > maxX;
  const bool outsideY = py < minY || py > maxY;
  if (outsideX && outsideY) return 0;
  const double length = std::sqrt(dy * dy + dx * dx);
  double distance = 0.0;
  if (length == 0.0) {
    // A Line of length 0 has no direction to measure across; it is a point, and is hit
    // as near as a Line of any length would be.
    distance = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
  } else {
    distance = std::fabs(dy * px - dx * py + dx * y - dy * x) / length;
  }
  return distance < LINE_HIT_DISTANCE ? 1 : 0;
}

Line::Line(View* v, int vis, double px, double py, double ddx, double ddy, const char* name,
           double w, double s, int arrowBits)
    : AnimObject(new LineImpl(v, vis, px, py, ddx, ddy, name, w, s, arrowBits)) {}
