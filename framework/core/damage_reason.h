// DamageReason: why an object damaged its view, which decides how the view repaints the frame.
#pragma once

// Why an object damaged its view, as far as the repaint cares: whether the frame may draw the
// object over the current picture rather than clear its region and redraw everything there.
enum class DamageReason {
  Other,     // anything that may uncover pixels: moved, resized, hidden, lowered, deleted, ...
  Appeared,  // drew nothing before (originated, or shown again): every pixel it draws is new
  Raised,    // moved up the stack, drawing exactly the pixels it drew before
  Covering,  // repainted in place (colour, fill), its new pixels covering all of its old ones
};
