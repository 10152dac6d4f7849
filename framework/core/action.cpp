// Action: storage of the offset list, the eight constructors and the elementary operations.
#include "framework/core/action.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <locale>
#include <sstream>

#include "framework/core/intrusive_list.h"
#include "framework/core/path_templates.h"
#include "framework/shell/diagnostics.h"

namespace {

void warn_no_offsets() { standard_error_line(ACTION_NO_OFFSETS_WARNING); }

// The differences of the coordinates below this count as reaching the end point.
constexpr double PATH_END_TOLERANCE = 1e-6;

bool strictly_near(double value, double target) {
  return target - PATH_END_TOLERANCE < value && value < target + PATH_END_TOLERANCE;
}

}  // namespace

// ---- storage -------------------------------------------------------------------------------

void Action::SetType(const char* name) {
  if (name == nullptr) name = "";
  std::size_t n = std::strlen(name);
  if (n > static_cast<std::size_t>(ACTION_TYPE_MAX)) n = ACTION_TYPE_MAX;
  std::memcpy(type, name, n);
  type[n] = '\0';
}

void Action::Clear() {
  Offset* o = first;
  while (o != nullptr) {
    Offset* next = o->next;
    delete o;
    o = next;
  }
  first = last = nullptr;
  count = 0;
}

void Action::LinkBefore(Offset* node, Offset* before) {
  IntrusiveList<Offset>::insert_before(first, last, before, node);
  ++count;
}

void Action::AppendCopiesOf(const Action& other) {
  // Walk by count as well as by link so that appending an Action to itself stops at its
  // original end instead of chasing the offsets it is adding.
  const Offset* o = other.first;
  for (int i = other.count; i > 0 && o != nullptr; --i, o = o->next) AddOffset(o->dx, o->dy);
}

Action::Action(const Action& other) {
  std::memcpy(type, other.type, sizeof type);
  AppendCopiesOf(other);
}

Action& Action::operator=(const Action& other) {
  if (this != &other) {
    Clear();
    std::memcpy(type, other.type, sizeof type);
    AppendCopiesOf(other);
  }
  return *this;
}

Action::Action(Action&& other) noexcept
    : first(other.first), last(other.last), count(other.count) {
  std::memcpy(type, other.type, sizeof type);
  other.first = other.last = nullptr;
  other.count = 0;
}

Action& Action::operator=(Action&& other) noexcept {
  if (this != &other) {
    Clear();
    std::memcpy(type, other.type, sizeof type);
    first = other.first;
    last = other.last;
    count = other.count;
    other.first = other.last = nullptr;
    other.count = 0;
  }
  return *this;
}

Action::~Action() { Clear(); }

// ---- constructors --------------------------------------------------------------------------

Action::Action(const char* typeName) { SetType(typeName); }

Action::Action(const char* typeName, int n, const double* dx, const double* dy) {
  SetType(typeName);
  if (n == 0) warn_no_offsets();
  // A missing array reads as zeros rather than being dereferenced.
  for (int i = 0; i < n; ++i) AddOffset(dx != nullptr ? dx[i] : 0.0, dy != nullptr ? dy[i] : 0.0);
}

Action::Action(const char* typeName, const char* text) {
  SetType(typeName);
  double code = 0.0;
  if (std::strcmp(type, "COLOR") == 0) {
    code = enter_color_code(text);
  } else if (std::strcmp(type, "ALTER") == 0) {
    code = enter_text_code(text);
  }
  AddOffset(code, 0.0);
}

Action::Action(const char* typeName, PathShape shape) {
  SetType(typeName);
  const PathTemplateStep* steps = path_template(shape);
  for (int i = 0; i < PATH_TEMPLATE_LENGTH; ++i) AddOffset(steps[i].dx, steps[i].dy);
}

Action::Action(const char* typeName, int n) {
  SetType(typeName);
  if (n == 0) warn_no_offsets();
  for (int i = 0; i < n; ++i) AddOffset(0.0, 0.0);
}

Action::Action(const char* typeName, const Location& from, const Location& to, PathShape shape) {
  SetType(typeName);
  Action shaped(typeName, shape);
  Action* fitted = shaped.FitTo(from, to);
  *this = std::move(*fitted);
  delete fitted;
}

Action::Action(const char* typeName, const Location& from, const Location& to, double step) {
  SetType(typeName);
  const double ddx = to.x() - from.x();
  const double ddy = to.y() - from.y();
  const double dist = std::sqrt(ddx * ddx + ddy * ddy);
  const double f = step / dist;

  // The count comes from a double; take only a finite, positive quotient within the bound, so
  // a NaN or infinite point, a NaN step or a vanishing step cannot overflow the int or run on
  // for ever. A count past the bound (an infinite one over a finite distance included) is said
  // on one line and made the single offset of a step that is not positive.
  int n = 0;
  if (step > 0) {
    const double steps = 1.0 / f;
    if (std::isfinite(dist) && steps > ACTION_MAX_COMPUTED_OFFSETS) {
      standard_error_line(ACTION_PATH_TOO_LONG_ERROR);
    } else if (std::isfinite(steps) && steps >= 1.0) {
      n = static_cast<int>(steps);
    }
  }

  const double sx = ddx * f;
  const double sy = ddy * f;
  double px = from.x();
  double py = from.y();
  for (int i = 0; i < n; ++i) {
    AddOffset(sx, sy);
    px += sx;
    py += sy;
  }
  if (n == 0 || !strictly_near(px, to.x()) || !strictly_near(py, to.y())) {
    AddOffset(to.x() - px, to.y() - py);
  }
}

Action::Action(const char* typeName, const Location& from, const Location& to, int n) {
  SetType(typeName);
  if (n == 0) warn_no_offsets();
  if (n <= 0) return;
  const double sx = (to.x() - from.x()) / n;
  const double sy = (to.y() - from.y()) / n;
  for (int i = 0; i < n; ++i) AddOffset(sx, sy);
}

// ---- elementary operations ----------------------------------------------------------------

void Action::AddOffset(double dx, double dy) { LinkBefore(new Offset{dx, dy, nullptr, nullptr}, nullptr); }

void Action::RemoveFirst() {
  if (first == nullptr) return;
  Offset* o = first;
  IntrusiveList<Offset>::unlink(first, last, o);
  delete o;
  --count;
}

void Action::RemoveLast() {
  if (last == nullptr) return;
  Offset* o = last;
  IntrusiveList<Offset>::unlink(first, last, o);
  delete o;
  --count;
}

double Action::TotalDx() const {
  double sum = 0.0;
  for (const Offset* o = first; o != nullptr; o = o->next) sum += o->dx;
  return sum;
}

double Action::TotalDy() const {
  double sum = 0.0;
  for (const Offset* o = first; o != nullptr; o = o->next) sum += o->dy;
  return sum;
}

Action* Action::Copy() const { return new Action(*this); }

Action* Action::FitTo(const Location& from, const Location& to) const {
  if (count == 0) {
    Action straight(type, PATH_STRAIGHT);
    return straight.FitTo(from, to);
  }
  const double ddx = to.x() - from.x();
  const double ddy = to.y() - from.y();
  const double sx = TotalDx();
  const double sy = TotalDy();
  // An axis whose steps cancel out cannot be stretched; it is shifted instead.
  const bool addX = -1e-6 < sx && sx < 1e-6;
  const bool addY = -1e-6 < sy && sy < 1e-6;
  const double kx = addX ? ddx / count : ddx / sx;
  const double ky = addY ? ddy / count : ddy / sy;

  Action* fitted = Copy();
  for (Offset* o = fitted->first; o != nullptr; o = o->next) {
    o->dx = addX ? o->dx + kx : o->dx * kx;
    o->dy = addY ? o->dy + ky : o->dy * ky;
  }
  return fitted;
}

void Action::Print() const {
  // Formatted in a fresh stream so that whatever flags or locale std::cout carries, the
  // numbers come out in the default general form with six significant digits.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << type << "\n";
  for (const Offset* o = first; o != nullptr; o = o->next) text << o->dx << " " << o->dy << "\n";
  std::cout << text.str() << std::flush;
}
