// AnimObjectImpl: the base of every object kind's implementation: common fields, the shared
// transitions, damage bookkeeping, the compass rule and the offset decoders.
#pragma once

#include <cstdint>

#include "framework/core/location.h"
#include "framework/framework_fwd.h"
#include "platform/raster/surface.h"

// What the repaint plans with (framework/core/paint_traits.h); a kind's file includes it.
struct PaintTraits;
enum class DamageReason;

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
  // What the object owes the choice of what a frame redraws, as it is now (paint_traits.h): the
  // one place a kind states it. The base takes the bounding box with the rounding the view
  // gives a damaged box (BoxFootprint), which holds every kind that draws within its box, and
  // says the object does not paint opaquely, as it does not know its kind's drawing.
  virtual PaintTraits Traits();
  // The pixels Draw may touch, in the view's pixel coordinates: the footprint of Traits.
  platform::PixelRect Footprint();
  // Whether Draw may touch a pixel of the region (view pixels): the test a repaint chooses the
  // objects to redraw by, ShapeMeets on the traits' shape, so that the view's kept shapes answer
  // the same. It may answer 1 for an object that touches none, never 0 for one that touches
  // some.
  int Meets(const platform::PixelRect& region);

  // Extends the view's damaged box by the current bounding box, and its damaged pixels by
  // rectangles that hold the traits' shape (shape_cover.h), telling the view why. Within a
  // transition the reason is worked out from the traits the object had when the transition
  // began (change_reason); elsewhere it is Other. A kind's transition calls Damage() before a
  // change that may move or shrink what it touches, and after every change.
  void Damage();
  void Damage(DamageReason reason);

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
  // Touch keys of a shape whose outline and fill share one box, for Traits: every nonzero
  // fill level fills the whole shape (solid, or an 8x8 pattern that writes both of its
  // colours), and a thin outline is the shape's own edge pixels, which a fill covers.
  static constexpr std::uint32_t kTouchesFill = 1;
  static constexpr std::uint32_t kTouchesNothing = 2;
  static std::uint32_t OutlineTouches();  // an outline in the current pen
  static bool PenIsThin();                // an outline on the shape's own edge pixels

  // Fields, in order. Kinds append their own.
  View* view = nullptr;          // not owned; never null
  AnimObject* owner = nullptr;   // not owned; set by the handle
  int kind = KIND_NONE;
  int visible = 1;               // 0 or 1
  double x = 0.0;
  double y = 0.0;

 protected:
  AnimObjectImpl(View* view, int visible, double x, double y);
  // The bounding box in pixels with the rounding the view gives a damaged box.
  platform::PixelRect BoxFootprint();
  AnimObjectImpl(const AnimObjectImpl& other);  // copies all but owner
  AnimObjectImpl& operator=(const AnimObjectImpl&) = delete;

 private:
  // Runs change(), a transition of the object in its place in the stack, with the traits the
  // object has now as what Damage compares with.
  template <typename Change>
  void InPlace(Change change);
  void Report(DamageReason reason, const PaintTraits& now);
  const PaintTraits* changeStart_ = nullptr;  // while a transition runs
};
