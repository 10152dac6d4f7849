// The comparison for the whole-run benchmark: a plain Cairo program that draws a view's current
// frame in full, aliased, at the view's drawing-area size (every originated object, bottom to
// top, over a cleared background), as a renderer without damage tracking would draw each frame.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "framework/core/anim_object.h"
#include "framework/core/view.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/styles.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/text.h"

namespace cairo_scene {

// Turns a view's object list into Cairo calls: draw() fits the surface to the view's pixel size,
// paints the background over it, then hands each visible object to the helper for its kind. The
// helpers share one context, so a dash or line width left by one is still set when the next
// begins. Surface and context outlive the call and are rebuilt only when the size changes, so
// later frames of the same size pay for drawing alone.
class Renderer {
 public:
  ~Renderer() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }

  // Draws the view's frame as it stands, from scratch.
  void draw(const View& view) {
    ensure_surface(view.pixelWidth, view.pixelHeight);
    if (cr_ == nullptr) return;
    set_color(GetXColor(view.GetBackground()));
    cairo_paint(cr_);
    // Later objects paint over earlier ones, so walking the list the other way would change which
    // object hides which.
    for (const ViewEntry* e = view.drawingLast; e != nullptr; e = e->prev) {
      const AnimObjectImpl* impl = e->object->GetImpl();
      if (impl == nullptr || !impl->IsVisible()) continue;
      // The casts are unchecked and rely on GetKind() agreeing with the real type. A kind with no
      // case here leaves no mark on the frame and adds nothing to its time.
      switch (impl->GetKind()) {
        case KIND_LINE: line(view, *static_cast<const LineImpl*>(impl)); break;
        case KIND_CIRCLE: circle(view, *static_cast<const CircleImpl*>(impl)); break;
        case KIND_RECTANGLE: rectangle(view, *static_cast<const RectangleImpl*>(impl)); break;
        case KIND_TEXT: text(view, *static_cast<const TextImpl*>(impl)); break;
        default: break;
      }
    }
    // Finishes any drawing Cairo has put off, so that a caller timing draw() counts it.
    cairo_surface_flush(surface_);
  }

 private:
  void ensure_surface(int width, int height) {
    // The null test matters for a 0 x 0 view, whose size equals the initial width_ and height_
    // before any surface exists.
    if (surface_ != nullptr && width == width_ && height == height_) return;
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr_ = cairo_create(surface_);
    // These settings belong to the context, so each new one needs them again. Shapes and text have
    // separate antialiasing settings, hence the font options.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 13);
  }

  // Red is the low byte, then green, then blue: 0xFF8000 gives red 0, green 128/255 and blue 1.
  void set_color(ColorValue c) {
    cairo_set_source_rgb(cr_, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
  }

  // Only extends the path; the caller strokes it. The half pixel moves the line onto pixel
  // centres, so a horizontal line at y = 10, one wide, covers 10 to 11 and not 9.5 to 10.5.
  void segment(double x1, double y1, double x2, double y2) {
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
  }

  void line(const View& v, const LineImpl& l) {
    set_color(GetXColor(l.color));
    const int code = LineStyleCode(l.width, l.style);
    const int width = line_style_width(code);
    // Cairo paints nothing for a stroke of width 0, so the thinnest line is one pixel.
    cairo_set_line_width(cr_, width < 1 ? 1 : width);
    static const double kDash[] = {8, 8}, kDot[] = {2, 2};
    // The remainder alone picks the pattern: a code of 4 leaves 1, which is 8 pixels on and 8 off.
    if (code % 3 == 1) cairo_set_dash(cr_, kDash, 2, 0);
    else if (code % 3 == 2) cairo_set_dash(cr_, kDot, 2, 0);
    else cairo_set_dash(cr_, nullptr, 0, 0);
    const double x1 = v.ToPixelX(l.x), y1 = v.ToPixelY(l.y);
    const double x2 = v.ToPixelX(l.x + l.dx), y2 = v.ToPixelY(l.y + l.dy);
    segment(x1, y1, x2, y2);
    // The arrow field is a set of bits, so a line can have a head at both ends. The wings are x, y
    // offsets from the tip, in view units, and are added before the conversion to pixels.
    if (l.arrow & ARROW_END) {
      segment(x2, y2, v.ToPixelX(l.x + l.dx + l.endWings[0]), v.ToPixelY(l.y + l.dy + l.endWings[1]));
      segment(x2, y2, v.ToPixelX(l.x + l.dx + l.endWings[2]), v.ToPixelY(l.y + l.dy + l.endWings[3]));
    }
    if (l.arrow & ARROW_START) {
      segment(x1, y1, v.ToPixelX(l.x + l.startWings[0]), v.ToPixelY(l.y + l.startWings[1]));
      segment(x1, y1, v.ToPixelX(l.x + l.startWings[2]), v.ToPixelY(l.y + l.startWings[3]));
    }
    // One stroke paints shaft and wings, so the wings share the line's width and dash.
    cairo_stroke(cr_);
    // circle() and rectangle() stroke without setting a dash, so a pattern left here would show in
    // their outlines.
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void circle(const View& v, const CircleImpl& c) {
    set_color(GetXColor(c.color));
    const double rx = v.LengthToPixelsX(c.radius), ry = v.LengthToPixelsY(c.radius);
    // Scaling by zero would put the context into an error state, which Cairo keeps, and later
    // drawing on it would do nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, v.ToPixelX(c.x) + 0.5, v.ToPixelY(c.y) + 0.5);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scaling does not, so the outline is one pixel wide all
    // round instead of being stretched by rx and ry.
    cairo_restore(cr_);
    if (c.fill > 0) {
      cairo_fill(cr_);
    } else {
      cairo_set_line_width(cr_, 1);
      cairo_stroke(cr_);
    }
  }

  void rectangle(const View& v, const RectangleImpl& r) {
    set_color(GetXColor(r.color));
    const double left = v.ToPixelX(r.x), bottom = v.ToPixelY(r.y);
    const double w = v.LengthToPixelsX(r.xSize), h = v.LengthToPixelsY(r.ySize);
    if (r.fill > 0) {
      // The extra pixel makes the fill cover the same box as the outline: with left 10 and w 20
      // both span 10 to 31. Pixel y grows downward, so the top is bottom - h.
      cairo_rectangle(cr_, left, bottom - h, w + 1, h + 1);
      cairo_fill(cr_);
    } else {
      cairo_set_line_width(cr_, 1);
      cairo_rectangle(cr_, left + 0.5, bottom - h + 0.5, w, h);
      cairo_stroke(cr_);
    }
  }

  void text(const View& v, const TextImpl& t) {
    set_color(GetXColor(t.color));
    double x = v.ToPixelX(t.x), y = v.ToPixelY(t.y);
    if (t.centered != 0) {
      // Cairo starts text at the left end of its baseline. A centred text 60 wide and 16 high at
      // (100, 50) therefore starts at (70, 58); the sizes are the object's own, not measured by
      // Cairo.
      x -= t.textWidth / 2.0;
      y += t.textHeight / 2.0;
    }
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, t.text);
  }

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace cairo_scene
