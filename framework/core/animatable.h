// The abstract frame-loop interface that every View implements and the animator drives.
#pragma once

class Animatable {
 public:
  // Both return the number of the frame that follows the last one run.
  virtual int Animate(int start, int frames) = 0;
  virtual int AnimateOne(int start) = 0;

  // Views are owned by programs and deleted through their own type; the virtual destructor
  // only makes a deletion through this base well defined.
  virtual ~Animatable() = default;
};
