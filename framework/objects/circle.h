// Circle: a circle of a world radius around its center, drawn as an outline or filled with a
// fill pattern; an ellipse in pixels when the world window is not square on screen.
#pragma once

#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"

class CircleImpl : public AnimObjectImpl {
 public:
  CircleImpl(View* view, int visible, double x, double y, double radius, const char* colorName,
             double fill);

  void KindTrans(const char* type, double a, double b) override;
  AnimObjectImpl* Clone() const override;
  void Draw() override;
  PaintTraits Traits() override;
  void Erase() override;
  Location* Locate(int part) override;  // compass points on the rim
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override;
  int Contains(double px, double py) override;  // the rim included

  // Fields after the base's; (x, y) is the center.
  double radius = 0.0;  // kept at 0 or above by RESIZE, taken as passed by the constructor
  char colorName[32] = {};
  int color = 0;
  double fill = 0.0;  // 0 outline; kept within 0..1 by FILL, taken as passed by the constructor

 private:
  CircleImpl(const CircleImpl& other) = default;
  void Paint(int colorIndex, int fillLevel);
};

class Circle : public AnimObject {
 public:
  Circle(View* view, int visible, double x, double y, double radius, const char* colorName,
         double fill);
};
