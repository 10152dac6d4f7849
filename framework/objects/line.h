// Line: a straight segment from a start point to an end point, with optional arrowheads, drawn
// in one colour with a width and a style fraction that map to a line style.
#pragma once

#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"

// Bits of a Line's arrow value.
constexpr int ARROW_END = 1;    // arrowhead at the end point
constexpr int ARROW_START = 2;  // arrowhead at the start point

// Offsets (w1x, w1y, w2x, w2y) from the tip of a segment of direction (a, b) to the tips of
// its arrowhead's two strokes; all 0 for the direction (0, 0).
void ArrowWings(double a, double b, double wings[4]);
// The line_style index 0..8 for a width and a style fraction.
int LineStyleCode(double width, double style);

class LineImpl : public AnimObjectImpl {
 public:
  LineImpl(View* view, int visible, double x, double y, double dx, double dy,
           const char* colorName, double width, double style, int arrow);

  void KindTrans(const char* type, double a, double b) override;
  AnimObjectImpl* Clone() const override;
  void Draw() override;
  void Erase() override;
  Location* Locate(int part) override;
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override;
  int Contains(double px, double py) override;
  PaintTraits Traits() override;  // the shape is the drawn segments themselves

  // Fields after the base's; (x, y) is the start point.
  double dx = 0.0;  // the end point is (x + dx, y + dy)
  double dy = 0.0;
  char colorName[32] = {};
  int color = 0;
  double width = 0.0;  // 0..1 once a FILL has run
  double style = 0.0;  // 0..1 once a FILL has run; 1 solid, 0 dotted
  int arrow = 0;       // ARROW_END and ARROW_START bits
  double endWings[4] = {};    // from the end point; meaningful with ARROW_END
  double startWings[4] = {};  // from the start point; meaningful with ARROW_START

 private:
  LineImpl(const LineImpl& other) = default;
  void ComputeWings();
  void Paint(int colorIndex);
  // The pixel segments Paint draws: the line, then two strokes for each arrowhead. Returns how
  // many (1, 3 or 5), each as x1, y1, x2, y2.
  int PixelSegments(int segments[5][4]) const;
  // How far from its segment's pixels the line's pen may paint, in pixels.
  int PenReach() const;
  // The pixels the segments' pen may touch.
  static platform::PixelRect SegmentsFootprint(const int segments[][4], int n, int reach);
  void SegmentBox(double* minX, double* minY, double* maxX, double* maxY) const;
};

class Line : public AnimObject {
 public:
  Line(View* view, int visible, double x, double y, double dx, double dy, const char* colorName,
       double width, double style, int arrow);
};
