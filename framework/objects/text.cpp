// Text: font choice and measuring, world extents from the view's scale, drawing and ALTER.
#include "framework/objects/text.h"

#include <cstring>

#include "framework/core/paint_traits.h"
#include "framework/core/view.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/primitives.h"
#include "framework/graphics/styles.h"
#include "framework/objects/field_text.h"
#include "platform/raster/raster.h"

// Shows one string in a font whose pixel measures are taken when the text is set, then turned into
// world lengths through the view whenever a box or anchor is asked for. Drawing and erasing share
// Paint, which places the string at PixelAnchor; Footprint uses the same anchor, so both refer to
// the same pixels. Measure has to run after each change of text or font, since the extents rest on
// its stored results.
TextImpl::TextImpl(View* v, int vis, double px, double py, const char* colorNameArg,
                   const char* fontNameArg, const char* textArg, int centeredArg)
    : AnimObjectImpl(v, vis, px, py) {
  kind = KIND_TEXT;
  copy_field(colorName, sizeof colorName, colorNameArg);
  color = load_color(colorNameArg);  // the name as given: a cut name could name another colour
  if (fontNameArg != nullptr) {
    // Loaded under the whole specification; the field keeps what fits.
    font = load_font(fontNameArg);
    copy_field(fontName, sizeof fontName, fontNameArg);
  } else {
    font = currentFont();
    fontName[0] = '\0';
  }
  // A text longer than the field is cut, and what is shown is what is measured.
  copy_field(text, sizeof text, textArg);
  centered = centeredArg;
  Measure();
}

void TextImpl::Measure() {
  text_info(font, text, &textWidth, &textHeight, &textXOffset, &textYOffset);
}

AnimObjectImpl* TextImpl::Clone() const { return new TextImpl(*this); }

void TextImpl::KindTrans(const char* type, double a, double) {
  if (std::strcmp(type, "COLOR") == 0) {
    color = DecodeColor(a);
    Damage();
  } else if (std::strcmp(type, "ALTER") == 0) {
    Damage();
    copy_field(text, sizeof text, DecodeText(a));
    Measure();
    Damage();
  }
}

void TextImpl::WorldExtents(double* w, double* h, double* xo, double* yo) const {
  // Without a view there is no scale, so the bounding box shrinks to the point (x, y).
  if (view == nullptr) {
    *w = *h = *xo = *yo = 0.0;
    return;
  }
  *w = view->PixelsToLengthX(textWidth);
  *h = view->PixelsToLengthY(textHeight);
  *xo = view->PixelsToLengthX(textXOffset);
  *yo = view->PixelsToLengthY(textYOffset);
}

void TextImpl::BoundingBox(double* minX, double* minY, double* maxX, double* maxY) {
  double w = 0, h = 0, xo = 0, yo = 0;
  WorldExtents(&w, &h, &xo, &yo);
  // The offsets widen only the uncentered box: with x 10, w 20 and xo 1 it runs from 9 to 30,
  // while a centered one runs from 0 to 20.
  if (centered == 0) {
    *minX = x - xo;
    *minY = y - yo;
    *maxX = x + w;
    *maxY = y + h;
  } else {
    *minX = x - w / 2;
    *minY = y - h / 2;
    *maxX = x + w / 2;
    *maxY = y + h / 2;
  }
}

Location* TextImpl::Locate(int part) { return CompassLocate(part); }

// Uses view unchecked, so callers test it for null first, as Footprint and Paint do.
void TextImpl::PixelAnchor(int* px, int* py) const {
  double refX = x, refY = y;
  if (centered != 0) {
    double w = 0, h = 0, xo = 0, yo = 0;
    WorldExtents(&w, &h, &xo, &yo);
    // Steps back half the width and then the offset: x 10, w 6 and xo 1 give 6.
    refX = x - w / 2 - xo;
    refY = y - h / 2 - yo;
  }
  *px = view->ToPixelX(refX);
  *py = view->ToPixelY(refY);
}

PaintTraits TextImpl::Traits() {
  // Glyph edges blend with what lies below, so a text is never drawn over (the base's
  // paintsOpaquely), and what its touch key would say does not matter.
  PaintTraits traits = AnimObjectImpl::Traits();
  traits.shape.footprint = GlyphFootprint();
  return traits;
}

platform::PixelRect TextImpl::GlyphFootprint() {
  if (view == nullptr) return {};
  int px = 0, py = 0;
  PixelAnchor(&px, &py);
  return platform::text_extent(font_handle(font), px, py, platform::TEXT_ALIGN_BOTTOM | platform::TEXT_ALIGN_LEFT,
                               platform::BackgroundMode::Transparent, text, static_cast<int>(std::strlen(text)));
}

void TextImpl::Paint(int colorIndex) {
  // Applies to Erase as well: a text already marked invisible is not painted over.
  if (!visible || view == nullptr) return;
  Pixmap* pixmap = view->GetPixmap();
  GC* gc = currentGC();
  if (pixmap == nullptr || gc == nullptr) return;
  int px = 0, py = 0;
  PixelAnchor(&px, &py);
  set_color(colorIndex);
  // Font and fill style are put back after drawing; the colour set above is not.
  const int keptFont = set_font(font);
  const int keptFill = fill_style(FILL_STYLE_SOLID);
  drawString(pixmap, gc, px, py, text, static_cast<int>(std::strlen(text)));
  fill_style(keptFill);
  set_font(keptFont);
}

void TextImpl::Draw() { Paint(color); }

void TextImpl::Erase() {
  // The view is tested here because GetBackground is called before Paint can make its own check.
  if (view != nullptr) Paint(view->GetBackground());
}

Text::Text(View* v, int vis, double px, double py, const char* colorName, const char* fontName,
           const char* text, int centered)
    : AnimObject(new TextImpl(v, vis, px, py, colorName, fontName, text, centered)) {}
