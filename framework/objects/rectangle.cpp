// Rectangle: construction with its size warnings, drawing as outline or pattern fill, and the
// FILL, RESIZE and COLOR transitions.
#include "framework/objects/rectangle.h"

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
#include "framework/shell/diagnostics.h"

namespace {

// A size below 0, or one that is not a number, is warned about and becomes 0.
double checked_size(double size, const char* warning) {
  if (size >= 0.0) return size;
  standard_error_line(warning);
  return 0.0;
}

}  // namespace

RectangleImpl::RectangleImpl(View* v, int vis, double px, double py, double w, double h,
                             const char* name, double f)
    : AnimObjectImpl(v, vis, px, py) {
  kind = KIND_RECTANGLE;
  xSize = checked_size(w, "Warning:  Rectangle with x_size less than 0.0");
  ySize = checked_size(h, "Warning:  Rectangle with y_size less than 0.0");
  copy_field(colorName, sizeof colorName, name);
  color = load_color(name);  // the name as given: a cut name could name another colour
  fill = f;
}

AnimObjectImpl* RectangleImpl::Clone() const { return new RectangleImpl(*this); }

void RectangleImpl::KindTrans(const char* type, double a, double b) {
  if (std::strcmp(type, "FILL") == 0) {
    fill = clamp_unit(fill + a);
    Damage();
  } else if (std::strcmp(type, "RESIZE") == 0) {
    Damage();
    xSize += a;
    ySize += b;
    if (xSize < 0.0) xSize = 0.0;
    if (ySize < 0.0) ySize = 0.0;
    Damage();
  } else if (std::strcmp(type, "COLOR") == 0) {
    color = DecodeColor(a);
    Damage();
  }
}

void RectangleImpl::Paint(int colorIndex, int fillLevel) {
  if (!visible || view == nullptr) return;
  Pixmap* pixmap = view->GetPixmap();
  GC* gc = currentGC();
  if (pixmap == nullptr || gc == nullptr) return;
  const int left = view->ToPixelX(x);
  const int bottom = view->ToPixelY(y);
  const int w = view->LengthToPixelsX(xSize);
  const int h = view->LengthToPixelsY(ySize);
  const int top = bottom - h;
  set_color(colorIndex);
  if (fillLevel == 0) {
    drawRectangle(pixmap, gc, left, top, w, h);
  } else {
    int kept = fill_style(fillLevel);
    fillRectangle(pixmap, gc, left, top, w, h);
    fill_style(kept);
  }
}

void RectangleImpl::Draw() { Paint(color, FillLevel(fill)); }

PaintTraits RectangleImpl::Traits() {
  PaintTraits traits = AnimObjectImpl::Traits();
  // Pens and brushes, patterns included (they write both of their colours), are opaque.
  traits.paintsOpaquely = true;
  if (FillLevel(fill) == 0) {
    traits.touches = OutlineTouches();
  } else if (view == nullptr || view->LengthToPixelsX(xSize) < 0 || view->LengthToPixelsY(ySize) < 0) {
    // The outline's box is put corner to corner in either order, the fill's is not: a box of
    // negative pixel size has an outline and no fill.
    traits.touches = kTouchesNothing;
  } else {
    traits.touches = kTouchesFill;
    traits.fillsShape = PenIsThin();
  }
  return traits;
}

void RectangleImpl::Erase() {
  // A filled rectangle is wiped with a solid one, an outline with an outline.
  if (view != nullptr) Paint(view->GetBackground(), FillLevel(fill) != 0 ? FILL_STYLE_SOLID : 0);
}

Location* RectangleImpl::Locate(int part) { return CompassLocate(part); }

void RectangleImpl::BoundingBox(double* minX, double* minY, double* maxX, double* maxY) {
  *minX = x;
  *minY = y;
  *maxX = x + xSize;
  *maxY = y + ySize;
}

void RectangleImpl::GetValues(View** pview, int* pvisible, double* px, double* py,
                              double* pxSize, double* pySize, char* pcolorName,
                              double* pfill) const {
  if (pview != nullptr) *pview = view;
  if (pvisible != nullptr) *pvisible = visible;
  if (px != nullptr) *px = x;
  if (py != nullptr) *py = y;
  if (pxSize != nullptr) *pxSize = xSize;
  if (pySize != nullptr) *pySize = ySize;
  if (pcolorName != nullptr) std::memcpy(pcolorName, colorName, std::strlen(colorName) + 1);
  if (pfill != nullptr) *pfill = fill;
}

Rectangle::Rectangle(View* v, int vis, double px, double py, double w, double h,
                     const char* name, double f)
    : AnimObject(new RectangleImpl(v, vis, px, py, w, h, name, f)) {}

void Rectangle::GetValues(View** pview, int* pvisible, double* px, double* py, double* pxSize,
                          double* pySize, char* pcolorName, double* pfill) const {
  AnimObjectImpl* current = GetImpl();
  if (current == nullptr || current->GetKind() != KIND_RECTANGLE) return;
  static_cast<const RectangleImpl*>(current)->GetValues(pview, pvisible, px, py, pxSize, pySize,
                                                        pcolorName, pfill);
}
