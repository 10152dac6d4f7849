// The application icon, drawn in code: a small graph of three linked nodes on a tan ground.
#include <algorithm>
#include <cmath>

#include "platform/host/sdl/sdl_host.h"

namespace platform::sdl {
namespace {

constexpr int kSide = 32;
constexpr ColorValue kGround = rgb(210, 180, 140);
constexpr ColorValue kRim = rgb(120, 90, 50);
constexpr ColorValue kEdge = rgb(40, 40, 40);
constexpr ColorValue kOutline = rgb(0, 0, 0);

struct Node {
  double x, y;
  ColorValue fill;
};
constexpr Node kNodes[3] = {{16.0, 8.5, rgb(220, 40, 40)},
                            {7.5, 23.5, rgb(40, 150, 60)},
                            {24.5, 23.5, rgb(50, 80, 200)}};

double distance_to_segment(double px, double py, const Node& a, const Node& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

Surface application_icon() {
  Surface icon(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Pixel centres, so the picture is symmetric about the middle column.
      const double px = x + 0.5, py = y + 0.5;
      ColorValue c = (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) ? kRim : kGround;
      for (int i = 0; i < 3; ++i) {
        if (distance_to_segment(px, py, kNodes[i], kNodes[(i + 1) % 3]) <= 1.0) c = kEdge;
      }
      for (const Node& n : kNodes) {
        const double d = std::hypot(px - n.x, py - n.y);
        if (d <= 5.5) c = d > 4.3 ? kOutline : n.fill;
      }
      icon.set_pixel(x, y, c);
    }
  }
  return icon;
}

}  // namespace platform::sdl
