// Action transforms: new Actions derived from the offsets of existing ones.
#include <cmath>
#include <cstring>

#include "framework/core/action.h"
#include "framework/shell/diagnostics.h"

namespace {

// The angle factor animations were tuned with; deliberately not the exact pi / 180.
constexpr double DEGREES_TO_RADIANS = 0.017453;

}  // namespace

Action* Action::CopyAs(const char* newType) const {
  Action* copy = Copy();
  copy->SetType(newType);
  return copy;
}

Action* Action::Reverse() const {
  auto* reversed = new Action(type);
  for (const Offset* o = last; o != nullptr; o = o->prev) reversed->AddOffset(-o->dx, -o->dy);
  return reversed;
}

Action* Action::Smooth() const {
  if (count < 2) return Copy();
  auto* smooth = new Action(type);
  // The first offset has no predecessor; it leans on its successor alone.
  smooth->AddOffset((3 * first->dx + first->next->dx) / 4, (3 * first->dy + first->next->dy) / 4);
  for (const Offset* o = first->next; o->next != nullptr; o = o->next) {
    smooth->AddOffset(o->dx + (o->next->dx - o->prev->dx) / 4,
                      o->dy + (o->next->dy - o->prev->dy) / 4);
  }
  // The last one takes whatever keeps the total displacement where it was.
  smooth->AddOffset(TotalDx() - smooth->TotalDx(), TotalDy() - smooth->TotalDy());
  return smooth;
}

Action* Action::Rotate(int degrees) const {
  const double angle = degrees * DEGREES_TO_RADIANS;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  auto* rotated = new Action(type);
  for (const Offset* o = first; o != nullptr; o = o->next) {
    rotated->AddOffset(o->dx * c - o->dy * s, o->dx * s + o->dy * c);
  }
  return rotated;
}

Action* Action::Scale(double sx, double sy) const {
  auto* scaled = new Action(type);
  for (const Offset* o = first; o != nullptr; o = o->next) scaled->AddOffset(o->dx * sx, o->dy * sy);
  return scaled;
}

Action* Action::AddToEach(double ax, double ay) const {
  auto* shifted = new Action(type);
  for (const Offset* o = first; o != nullptr; o = o->next) shifted->AddOffset(o->dx + ax, o->dy + ay);
  return shifted;
}

Action* Action::Retime(double r) const {
  auto* retimed = new Action(type);
  if (count == 0) return retimed;

  // A span that is not a positive number sums everything into one frame, as 0 does. A span
  // so long that the result would pass the computed-length bound (an infinite one included,
  // which would never leave the frame loop) is said on one line and summed the same way; spans
  // up to 1 are always kept, however long the receiver is.
  if (!(r > 0)) r = 0;
  if (r > 1 && r * count > ACTION_MAX_COMPUTED_OFFSETS) {
    standard_error_line(ACTION_RETIME_TOO_LONG_ERROR);
    r = 0;
  }

  double spanEnd = r;  // end of the current old offset's span, from the start of the new frame
  double filled = 0;   // part of the new frame already filled
  double ax = 0, ay = 0;
  for (const Offset* o = first; o != nullptr; o = o->next) {
    if (o != first) spanEnd += r;
    if (filled + r < 1) {
      // The whole span fits into the current frame.
      ax += o->dx;
      ay += o->dy;
      filled += r;
      continue;
    }
    while (spanEnd >= 1) {
      const double part = (1 - filled) / r;
      retimed->AddOffset(ax + part * o->dx, ay + part * o->dy);
      ax = ay = 0;
      filled = 0;
      spanEnd -= 1;
    }
    filled = spanEnd;
    ax = filled / r * o->dx;
    ay = filled / r * o->dy;
  }
  // The frame that holds what is left, even when nothing is left.
  retimed->AddOffset(ax, ay);
  return retimed;
}

Action* Action::Repeat(int k) const {
  auto* repeated = new Action(type);
  for (int i = 0; i < k; ++i) repeated->AppendCopiesOf(*this);
  return repeated;
}

Action* Action::Concatenate(const Action& other) const {
  if (count == 0) return other.Copy();
  Action* joined = Copy();
  joined->AppendCopiesOf(other);
  return joined;
}

Action* Action::Concatenate(const Action* other) const {
  return other != nullptr ? Concatenate(*other) : Copy();
}

Action* Action::Combine(const Action& other) const {
  if (count != other.count) return nullptr;
  auto* sum = new Action(type);
  for (const Offset *a = first, *b = other.first; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    sum->AddOffset(a->dx + b->dx, a->dy + b->dy);
  }
  return sum;
}

Action* Action::Combine(const Action* other) const {
  return other != nullptr ? Combine(*other) : nullptr;
}

Action* Action::PadFront(int k) {
  Action* before = Copy();
  for (int i = 0; i < k; ++i) LinkBefore(new Offset{0.0, 0.0, nullptr, nullptr}, first);
  return before;
}

Action* Action::PadBack(int k) {
  Action* before = Copy();
  for (int i = 0; i < k; ++i) AddOffset(0.0, 0.0);
  return before;
}

Action* Action::TrimFront(int k) const {
  Action* trimmed = Copy();
  // Counted in a wider type: k - 1 must not overflow for the most negative k.
  for (long long drop = static_cast<long long>(k) - 1; drop > 0 && trimmed->count > 0; --drop) {
    trimmed->RemoveFirst();
  }
  return trimmed;
}

Action* Action::TrimBack(int k) const {
  Action* trimmed = Copy();
  for (long long drop = static_cast<long long>(k) - 1; drop > 0 && trimmed->count > 0; --drop) {
    trimmed->RemoveLast();
  }
  return trimmed;
}
