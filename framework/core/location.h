// A point in world coordinates (x to the right, y upwards): the endpoints of Action paths and
// the answer of an object's Locate.
#pragma once

class Location {
 public:
  constexpr Location() = default;
  constexpr Location(double x, double y) : x_(x), y_(y) {}

  constexpr double x() const { return x_; }
  constexpr double y() const { return y_; }

  // Objects that answer Locate and attachments that follow a point move it in place.
  constexpr void Set(double x, double y) {
    x_ = x;
    y_ = y;
  }

  friend constexpr bool operator==(const Location&, const Location&) = default;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
};
