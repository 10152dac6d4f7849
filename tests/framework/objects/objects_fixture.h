// A fixture for the object kinds: one opened view on the headless host, with helpers that draw
// objects into its offscreen surface, measure what was painted and watch the damaged box.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "framework/core/anim_object.h"
#include "framework/core/view.h"
#include "framework/graphics/drawable.h"
#include "framework/objects/anim_object_impl.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/raster/surface.h"
#include "tests/support/running_run_control.h"

class ObjectsTest : public ::testing::Test {
 protected:
  static constexpr platform::ColorValue kWhite = platform::rgb(255, 255, 255);
  static constexpr platform::ColorValue kBlack = platform::rgb(0, 0, 0);

  // The view's drawing area; tests of the worked pixel examples use 500 x 400.
  virtual int ViewWidth() const { return 500; }
  virtual int ViewHeight() const { return 400; }

  void SetUp() override {
    run_control_test::run_frames_back_to_back();
    // Open takes the window's outer size; the drawing area is smaller by the window frame and
    // the button strip, which a first view measures once.
    static const platform::PixelPoint chrome = MeasureChrome();
    view = std::make_unique<View>();
    view->Open("objects", COORDS_FIXED, ViewWidth() + chrome.x, ViewHeight() + chrome.y);
    platform::headless::run_pending();
    ASSERT_NE(view->GetPixmap(), nullptr);
    ASSERT_EQ(view->pixelWidth, ViewWidth());
    ASSERT_EQ(view->pixelHeight, ViewHeight());
  }
  void TearDown() override {
    view.reset();
    platform::headless::reset();
  }

  static platform::PixelPoint MeasureChrome() {
    View probe;
    probe.Open("probe", COORDS_FIXED, 400, 300);
    return {400 - probe.pixelWidth, 300 - probe.pixelHeight};
  }

  // The offscreen surface after clearing it and drawing the objects in order.
  platform::Surface Picture(std::initializer_list<AnimObject*> objects) {
    view->clear();
    for (AnimObject* o : objects) o->Draw();
    return *view->GetPixmap()->surface();
  }
  platform::Surface Current() const { return *view->GetPixmap()->surface(); }

  // The smallest rectangle holding every pixel that is not white (empty when none is).
  static platform::PixelRect Painted(const platform::Surface& s) {
    platform::PixelRect box{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (s.pixel(x, y) == kWhite) continue;
        if (x < box.left) box.left = x;
        if (y < box.top) box.top = y;
        if (x + 1 > box.right) box.right = x + 1;
        if (y + 1 > box.bottom) box.bottom = y + 1;
      }
    }
    return box;
  }
  static int Count(const platform::Surface& s, platform::ColorValue c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == c ? 1 : 0;
    return n;
  }
  static bool Same(const platform::Surface& a, const platform::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
  }

  void ForgetDamage() {
    view->minX = view->minY = 10;
    view->maxX = view->maxY = -10;
  }
  bool NoDamage() const { return view->maxX < view->minX && view->maxY < view->minY; }

  std::unique_ptr<View> view;
};

// The same fixture with a small drawing area, for the reference pictures.
class ObjectPictureTest : public ObjectsTest {
 protected:
  int ViewWidth() const override { return 160; }
  int ViewHeight() const override { return 120; }
};

// Four world coordinates of a box, for tables of expected boxes.
struct WorldBox {
  double minX, minY, maxX, maxY;
};

inline ::testing::AssertionResult BoxNear(AnimObjectImpl* impl, const WorldBox& want,
                                          double tolerance = 1e-9) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  impl->BoundingBox(&x0, &y0, &x1, &y1);
  if (std::abs(x0 - want.minX) <= tolerance && std::abs(y0 - want.minY) <= tolerance &&
      std::abs(x1 - want.maxX) <= tolerance && std::abs(y1 - want.maxY) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "box (" << x0 << ", " << y0 << ", " << x1 << ", " << y1
                                       << "), expected (" << want.minX << ", " << want.minY
                                       << ", " << want.maxX << ", " << want.maxY << ")";
}

// The point a Locate answered, freed here.
inline Location Located(AnimObject* object, int part) {
  Location* l = object->Locate(part);
  Location copy = *l;
  delete l;
  return copy;
}
