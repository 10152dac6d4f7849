// AnimObjectImpl: the base of every object kind's implementation: common fields, the shared
// transitions, damage bookkeeping, the compass rule and the offset decoders.
#pragma once

#include "framework/core/damage_reason.h"
#include "framework/core/location.h"
#include "framework/core/pixel_shape.h"
#include "framework/framework_fwd.h"
#include "platform/raster/surface.h"

// Kind codes.
constexpr int KIND_LINE = 0;
constexpr int KIND_RECTANGLE = 1;
constexpr int KIND_CIRCLE = 2;
constexpr int KIND_TEXT = 8;
constexpr int KIND_SET = 10;
constexpr int KIND_NONE = 11;  // set by the base constructor; every kind overwrites it

// Part codes, the argument of Locate: the center, then the compass points clockwise from the
// upper-left corner (world directions, y up). Any other value locates (0, 0).
constexpr int PART_CENTER = 0;
constexpr int PART_NW = 1;
constexpr int PART_N = 2;
constexpr int PART_NE = 3;
constexpr int PART_E = 4;
constexpr int PART_SE = 5;
constexpr int PART_S = 6;
constexpr int PART_SW = 7;
constexpr int PART_W = 8;

class AnimObjectImpl {
 public:
  // Virtual slots, in order.
  virtual void KindTrans(const char* type, double dx, double dy);  // default: nothing
  virtual ~AnimObjectImpl();
  virtual AnimObjectImpl* Clone() const = 0;  // caller owns; owner left unset
  // Applies one offset of an Action of the given type. Shared by every kind: "MOVE", "VIS",
  // "RAISE", "LOWER", "ALTER_LL", "ALTER_UR" here, anything else goes to KindTrans.
  virtual void Trans(const char* type, double dx, double dy);
  virtual void Draw() = 0;   // nothing when not visible
  virtual void Erase() = 0;  // the same shape in the view's background color
  virtual Location* Locate(int part);  // caller deletes; the base answers (x, y)
  virtual void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) = 0;
  virtual int Contains(double px, double py);  // inclusive bounding-box test
  // The pixels Draw may touch, in the view's pixel coordinates: what a frame that changes the
  // object repaints besides its bounding box. The base takes the bounding box with the rounding
  // the view gives a damaged box, which holds every kind that draws within its box.
  virtual platform::PixelRect Footprint();
  // What the exact test goes by: the footprint, whether the object is visible, and for a kind
  // that draws thin segments the segments and its pen's reach. The base gives the footprint
  // alone. The view keeps the shape and tests it itself until the object changes.
  virtual void Shape(PixelShape* shape);
  // Whether Draw may touch a pixel of the region (view pixels): the test a repaint chooses the
  // objects to redraw by, ShapeMeets on Shape, so that the view's kept shapes answer the same.
  // It may answer 1 for an object that touches none, never 0 for one that touches some.
  int Meets(const platform::PixelRect& region);
  // Whether Draw writes every pixel it touches with a value that does not depend on what the
  // pixel held, so that drawing the object again over a picture gives what drawing it once
  // gives. The base does not know its kind's drawing, and says no.
  virtual bool PaintsOpaquely() const;

  // Rectangles (view pixels) that together hold every pixel Draw may touch and lie within the
  // footprint, at most capacity (at least one) of them, from the shape (shape_cover.h).
  // Returns how many.
  static constexpr int kMaxCover = 8;
  int Cover(platform::PixelRect* out, int capacity);

  // Extends the view's damaged box by the current bounding box, and its damaged pixels by the
  // cover, telling the view why.
  void Damage(DamageReason reason = DamageReason::Other);

  void GetLocation(double* px, double* py) const {
    *px = x;
    *py = y;
  }
  void SetLocation(double nx, double ny) {  // neither damages nor redraws
    x = nx;
    y = ny;
  }
  int GetKind() const { return kind; }
  View* GetView() const { return view; }
  void SetOwner(AnimObject* handle) { owner = handle; }
  AnimObject* GetOwner() const { return owner; }
  int IsVisible() const { return visible; }

  // The bounding-box compass rule: parts 0..8 on the bounding box, (0, 0) otherwise.
  Location* CompassLocate(int part);

  // Offset decoders shared by the kinds.
  static int DecodeColor(double code);         // color index; 7 (black) when no code matches
  static const char* DecodeText(double code);  // registry text, or "UNKNOWN"; caller copies
  static int FillLevel(double fill);           // fill_style index 0..40
  // The damage reason of a fill level change of a shape whose outline and fill share one box:
  // Covering when the shape at level after touches every pixel it touched at level before.
  static DamageReason FillChangeReason(int before, int after);

  // Fields, in order. Kinds append their own.
  View* view = nullptr;          // not owned; never null
  AnimObject* owner = nullptr;   // not owned; set by the handle
  int kind = KIND_NONE;
  int visible = 1;               // 0 or 1
  double x = 0.0;
  double y = 0.0;

 protected:
  AnimObjectImpl(View* view, int visible, double x, double y);
  AnimObjectImpl(const AnimObjectImpl& other);  // copies all but owner
  AnimObjectImpl& operator=(const AnimObjectImpl&) = delete;
};
