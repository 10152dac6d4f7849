// Circle: drawing box from the radius per axis, rim-based compass points, hit testing and the
// FILL, RESIZE and COLOR transitions.
#include "framework/objects/circle.h"

#include <cmath>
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

CircleImpl::CircleImpl(View* v, int vis, double px, double py, double r, const char* name,
                       double f)
    : AnimObjectImpl(v, vis, px, py) {
  kind = KIND_CIRCLE;
  radius = r;
  copy_field(colorName, sizeof colorName, name);
  color = load_color(name);  // the name as given: a cut name could name another colour
  fill = f;
}

AnimObjectImpl* CircleImpl::Clone() const { return new CircleImpl(*this); }

void CircleImpl::KindTrans(const char* type, double a, double) {
  if (std::strcmp(type, "FILL") == 0) {
    fill = clamp_unit(fill + a);
    Damage();  // outline and fill are drawn in one box: the ellipse inscribed in it
  } else if (std::strcmp(type, "RESIZE") == 0) {
    Damage();
    radius += a;
    if (radius < 0.0) radius = 0.0;
    Damage();
  } else if (std::strcmp(type, "COLOR") == 0) {
    color = DecodeColor(a);
    Damage();
  }
}

void CircleImpl::Paint(int colorIndex, int fillLevel) {
  if (!visible || view == nullptr) return;
  Pixmap* pixmap = view->GetPixmap();
  GC* gc = currentGC();
  if (pixmap == nullptr || gc == nullptr) return;
  const int cx = view->ToPixelX(x);
  const int cy = view->ToPixelY(y);
  const int rx = view->LengthToPixelsX(radius);
  const int ry = view->LengthToPixelsY(radius);
  set_color(colorIndex);
  if (fillLevel != 0) {
    int kept = fill_style(fillLevel);
    fillEllipse(pixmap, gc, cx - rx, cy - ry, 2 * rx, 2 * ry);
    fill_style(kept);
  } else {
    drawEllipse(pixmap, gc, cx - rx, cy - ry, 2 * rx, 2 * ry);
  }
}

void CircleImpl::Draw() { Paint(color, FillLevel(fill)); }

PaintTraits CircleImpl::Traits() {
  PaintTraits traits = AnimObjectImpl::Traits();
  // Pens and brushes, patterns included (they write both of their colours), are opaque.
  traits.paintsOpaquely = true;
  const bool filled = FillLevel(fill) != 0;
  traits.touches = filled ? kTouchesFill : OutlineTouches();
  traits.fillsShape = filled && PenIsThin();
  return traits;
}

void CircleImpl::Erase() {
  // A filled circle is wiped with a solid disc, an outline with an outline.
  if (view != nullptr) Paint(view->GetBackground(), FillLevel(fill) != 0 ? FILL_STYLE_SOLID : 0);
}

Location* CircleImpl::Locate(int part) {
  const double l = std::sqrt(radius * radius / 2);  // the offset of a 45 degree rim point
  switch (part) {
    case PART_CENTER: return new Location(x, y);
    case PART_NW: return new Location(x - l, y + l);
    case PART_N: return new Location(x, y + radius);
    case PART_NE: return new Location(x + l, y + l);
    case PART_E: return new Location(x + radius, y);
    case PART_SE: return new Location(x + l, y - l);
    case PART_S: return new Location(x, y - radius);
    case PART_SW: return new Location(x - l, y - l);
    case PART_W: return new Location(x - radius, y);
    default: return new Location(0.0, 0.0);
  }
}

void CircleImpl::BoundingBox(double* minX, double* minY, double* maxX, double* maxY) {
  *minX = x - radius;
  *minY = y - radius;
  *maxX = x + radius;
  *maxY = y + radius;
}

int CircleImpl::Contains(double px, double py) {
  return std::sqrt((x - px) * (x - px) + (y - py) * (y - py)) <= radius ? 1 : 0;
}

Circle::Circle(View* v, int vis, double px, double py, double r, const char* name, double f)
    : AnimObject(new CircleImpl(v, vis, px, py, r, name, f)) {}
