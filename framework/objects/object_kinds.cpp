// The table of object kinds: a row for each kind that draws.
#include "framework/objects/object_kinds.h"

#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/text.h"

namespace {

// Each value is taken in its own statement: the order the values are drawn in is then the
// constructor's, whatever order a compiler evaluates arguments in.
AnimObject* line_example(View* view, int visible, double x, double y, ExampleValues& in) {
  const double dx = in.Offset(0.8), dy = in.Offset(0.8);
  const char* color = in.ColorName();
  const double width = in.Fraction(), style = in.Fraction();
  const int arrows = in.Choice(4);
  return new Line(view, visible, x, y, dx, dy, color, width, style, arrows);
}

AnimObject* rectangle_example(View* view, int visible, double x, double y, ExampleValues& in) {
  const double width = in.Fraction() * 0.6, height = in.Fraction() * 0.6;
  const char* color = in.ColorName();
  const double fill = in.Fraction();
  return new Rectangle(view, visible, x, y, width, height, color, fill);
}

AnimObject* circle_example(View* view, int visible, double x, double y, ExampleValues& in) {
  const double radius = in.Fraction() * 0.3;
  const char* color = in.ColorName();
  const double fill = in.Fraction();
  return new Circle(view, visible, x, y, radius, color, fill);
}

AnimObject* text_example(View* view, int visible, double x, double y, ExampleValues& in) {
  const char* color = in.ColorName();
  const char* font = in.FontName();
  const char* words = in.Words();
  const int centered = in.Choice(2);
  return new Text(view, visible, x, y, color, font, words, centered);
}

// A set draws through its members and is made of other objects, so it has no row.
constexpr ObjectKind kKinds[] = {
    {KIND_LINE, "line", line_example},
    {KIND_RECTANGLE, "rectangle", rectangle_example},
    {KIND_CIRCLE, "circle", circle_example},
    {KIND_TEXT, "text", text_example},
};

}  // namespace

std::span<const ObjectKind> object_kinds() { return kKinds; }
