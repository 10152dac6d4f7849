// Rectangle: an axis-parallel rectangle given by its lower-left corner and its side lengths,
// drawn as an outline or filled with a fill pattern.
#pragma once

#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"

class RectangleImpl : public AnimObjectImpl {
 public:
  RectangleImpl(View* view, int visible, double x, double y, double xSize, double ySize,
                const char* colorName, double fill);

  void KindTrans(const char* type, double a, double b) override;
  AnimObjectImpl* Clone() const override;
  void Draw() override;
  PaintTraits Traits() override;
  void Erase() override;
  Location* Locate(int part) override;
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override;

  // Every out-parameter may be null; colorName, when given, must hold 32 characters.
  void GetValues(View** pview, int* pvisible, double* px, double* py, double* pxSize,
                 double* pySize, char* pcolorName, double* pfill) const;

  // Fields after the base's; (x, y) is the lower-left corner.
  double xSize = 0.0;  // never below 0
  double ySize = 0.0;  // never below 0
  char colorName[32] = {};
  int color = 0;
  double fill = 0.0;  // 0 outline; kept within 0..1 by FILL, taken as passed by the constructor

 private:
  RectangleImpl(const RectangleImpl& other) = default;
  void Paint(int colorIndex, int fillLevel);
};

class Rectangle : public AnimObject {
 public:
  Rectangle(View* view, int visible, double x, double y, double xSize, double ySize,
            const char* colorName, double fill);

  // Reads the fields of the Rectangle's implementation into the non-null out-parameters. A
  // handle whose implementation is gone (deleted) or was changed to another kind touches none.
  void GetValues(View** view, int* visible, double* x, double* y, double* xSize, double* ySize,
                 char* colorName, double* fill) const;
};
