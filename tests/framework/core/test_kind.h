// A small object kind for the core's tests: an axis-parallel box that records every transition
// it is handed and draws itself as a solid rectangle in its color.
#pragma once

#include <string>
#include <vector>

#include "framework/core/anim_object.h"
#include "framework/core/view.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/primitives.h"
#include "framework/objects/anim_object_impl.h"

struct TransRecord {
  std::string type;
  double dx;
  double dy;
};

class BoxImpl : public AnimObjectImpl {
 public:
  // (x, y) is the lower-left corner.
  BoxImpl(View* v, int vis, double px, double py, double w, double h, int color)
      : AnimObjectImpl(v, vis, px, py), width(w), height(h), colorIndex(color) {
    kind = KIND_RECTANGLE;
  }

  AnimObjectImpl* Clone() const override { return new BoxImpl(*this); }

  void KindTrans(const char* type, double dx, double dy) override {
    kinds.push_back({type, dx, dy});
  }

  void Draw() override {
    ++draws;
    if (!visible) return;
    Paint(colorIndex);
  }

  void Erase() override {
    if (visible) Paint(view->GetBackground());
  }

  Location* Locate(int part) override { return CompassLocate(part); }

  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override {
    *minX = x;
    *minY = y;
    *maxX = x + width;
    *maxY = y + height;
  }

  double width;
  double height;
  int colorIndex;
  int draws = 0;
  std::vector<TransRecord> kinds;  // transitions that reached KindTrans

 private:
  void Paint(int color) {
    Pixmap* pixmap = view->GetPixmap();
    if (pixmap == nullptr) return;
    int previous = set_color(color);
    gcSetFillStyle(currentGC(), BS_SOLID);
    int left = view->ToPixelX(x);
    int top = view->ToPixelY(y + height);
    int right = view->ToPixelX(x + width);
    int bottom = view->ToPixelY(y);
    // fillRectangle covers one column and row more than it is told.
    fillRectangle(pixmap, currentGC(), left, top, right - left - 1, bottom - top - 1);
    set_color(previous);
  }
};

// The handle of a box, as the real kinds make theirs.
class Box : public AnimObject {
 public:
  Box(View* v, double px, double py, double w, double h, int color = 7, int vis = 1)
      : AnimObject(new BoxImpl(v, vis, px, py, w, h, color)) {}

  BoxImpl* box() const { return static_cast<BoxImpl*>(GetImpl()); }
  double X() const {
    double px = 0, py = 0;
    GetImpl()->GetLocation(&px, &py);
    return px;
  }
  double Y() const {
    double px = 0, py = 0;
    GetImpl()->GetLocation(&px, &py);
    return py;
  }
};

// An implementation with no geometry of its own, standing in for the group kind: the handle
// with this kind keeps its members in its relations.
class GroupImpl : public AnimObjectImpl {
 public:
  explicit GroupImpl(View* v) : AnimObjectImpl(v, 1, 0, 0) { kind = KIND_SET; }
  AnimObjectImpl* Clone() const override { return new GroupImpl(*this); }
  void Draw() override {}
  void Erase() override {}
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override {
    *minX = *minY = *maxX = *maxY = 0;
  }
};

class Group : public AnimObject {
 public:
  Group(View* v, std::vector<AnimObject*> members) : AnimObject(new GroupImpl(v)) {
    for (AnimObject* m : members) {
      AppendRelation(m);
      m->AddRelation(this);
    }
  }
};
