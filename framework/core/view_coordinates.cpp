// View: the world window and the conversions between world coordinates and pixels.
#include <cmath>

#include "framework/core/repaint_planner.h"
#include "framework/core/view.h"

namespace {

// Rounds half away from zero. Values that do not fit a pixel are clamped first, so NaN,
// infinities and huge doubles never reach the int conversion.
int nearest(double v) {
  if (std::isnan(v)) return 0;
  if (v > VIEW_PIXEL_LIMIT) v = VIEW_PIXEL_LIMIT;
  if (v < -VIEW_PIXEL_LIMIT) v = -VIEW_PIXEL_LIMIT;
  return static_cast<int>(v > 0 ? v + 0.5 : v - 0.5);
}

// A world window or drawing area of zero size maps everything onto its lower-left edge
// instead of dividing by zero.
double ratio(double numerator, double denominator) {
  return denominator != 0.0 ? numerator / denominator : 0.0;
}

}  // namespace

int View::ToPixelX(double x) const { return nearest(pixelWidth * ratio(x - llX, worldWidth)); }

int View::ToPixelY(double y) const {
  return nearest(pixelHeight * ratio(worldHeight - y + llY, worldHeight));
}

double View::ToWorldX(int px) const { return ratio(px, pixelWidth) * worldWidth + llX; }

double View::ToWorldY(int py) const {
  return ratio(pixelHeight - py, pixelHeight) * worldHeight + llY;
}

int View::LengthToPixelsX(double len) const { return nearest(pixelWidth * ratio(len, worldWidth)); }

int View::LengthToPixelsY(double len) const {
  return nearest(pixelHeight * ratio(len, worldHeight));
}

double View::PixelsToLengthX(int px) const { return ratio(px, pixelWidth) * worldWidth; }

double View::PixelsToLengthY(int py) const { return ratio(py, pixelHeight) * worldHeight; }

void View::ComputeSlack() { slack = ratio(2.0, pixelWidth) * worldWidth; }

void View::SetWorldWindow(double llx, double lly, double urx, double ury) {
  llX = llx;
  llY = lly;
  urX = urx;
  urY = ury;
  worldWidth = urX - llX;
  worldHeight = urY - llY;
  scaleX = ratio(pixelWidth, worldWidth);
  scaleY = ratio(pixelHeight, worldHeight);
  ComputeSlack();
  // Every object's pixels move with the window: nothing can be drawn over the old picture.
  planner_->RefuseDrawOver();
  RedrawAll();
}

void View::GetWorldWindow(double* llx, double* lly, double* urx, double* ury) const {
  *llx = llX;
  *lly = llY;
  *urx = urX;
  *ury = urY;
}

void View::ShiftLowerLeft(double dx, double dy) {
  llX += dx;
  llY += dy;
  worldWidth = urX - llX;
  worldHeight = urY - llY;
  ComputeSlack();
  planner_->RefuseDrawOver();
}

void View::ShiftUpperRight(double dx, double dy) {
  urX += dx;
  urY += dy;
  worldWidth = urX - llX;
  worldHeight = urY - llY;
  ComputeSlack();
  planner_->RefuseDrawOver();
}
