// Keeps a fill, width or style fraction within 0..1 after a FILL transition added to it.
#pragma once

// A NaN passes unchanged (no comparison holds for it); the drawing code copes with it.
inline double clamp_unit(double v) {
  if (v < 0.0) return 0.0;
  if (v > 1.0) return 1.0;
  return v;
}
