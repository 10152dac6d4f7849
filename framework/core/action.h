// Action: a named, ordered list of per-frame offsets that an AnimObject applies one per frame,
// with its constructors, elementary operations and the transforms that derive new Actions.
#pragma once

#include <cstddef>

#include "framework/core/code_registries.h"
#include "framework/core/location.h"

// One frame's step, owned by its Action and linked in both directions.
struct Offset {
  double dx;
  double dy;
  Offset* prev;
  Offset* next;
};

// Path-shape codes selecting a template of 20 offsets. Any value other than PATH_STRAIGHT and
// PATH_CLOCKWISE selects the counterclockwise arc. A type of its own keeps Action("MOVE", 0)
// (no offsets) apart from Action("MOVE", PATH_STRAIGHT) (a 20-step path).
enum PathShape : int {
  PATH_STRAIGHT = 0,
  PATH_CLOCKWISE = 1,
  PATH_COUNTERCLOCKWISE = 2,
};

inline constexpr int ACTION_TYPE_MAX = 31;  // longer type names are cut to this many characters
inline constexpr int PATH_TEMPLATE_LENGTH = 20;

// Upper bound on the offsets that a length computed from doubles may produce (the stepped
// straight path, Retime): a vanishing step or an endless span must not loop for ever or exhaust
// memory. Ten million frames run for two days at 60 frames a second, far beyond any animation,
// and take about half a gigabyte. A length past it is not cut silently: one error line on
// standard error, and the result is what a step or span that makes no sense gives (one offset
// holding the whole displacement).
inline constexpr int ACTION_MAX_COMPUTED_OFFSETS = 10000000;
inline constexpr const char* ACTION_PATH_TOO_LONG_ERROR =
    "ERROR (Action): Attempt to make a straight path of more than 10000000 steps; it is made one step";
inline constexpr const char* ACTION_RETIME_TOO_LONG_ERROR =
    "ERROR (Retime): Attempt to spread an Action over more than 10000000 frames; it is made one frame";

// The warning constructors print when asked for exactly zero offsets.
inline constexpr const char* ACTION_NO_OFFSETS_WARNING =
    "Warning: Allocating Action with no offsets==>Useless";

class Action {
 public:
  char type[ACTION_TYPE_MAX + 1];  // NUL-terminated, compared case-sensitively
  Offset* first = nullptr;
  Offset* last = nullptr;
  int count = 0;

  // 1. No offsets; for results that are filled afterwards.
  explicit Action(const char* type);
  // 2. n offsets (dx[i], dy[i]); the same array may be passed twice. n = 0 warns, n < 0 is empty.
  Action(const char* type, int n, const double* dx, const double* dy);
  // 3. One offset: (colour code, 0) for "COLOR", (text code, 0) for "ALTER", (0, 0) otherwise.
  Action(const char* type, const char* text);
  // 4. The 20 offsets of a path template.
  Action(const char* type, PathShape shape);
  // 5. n offsets (0, 0). n = 0 warns, n < 0 is empty.
  Action(const char* type, int n);
  // 6. A path template fitted between two points (20 offsets).
  Action(const char* type, const Location& from, const Location& to, PathShape shape);
  // 7. A straight path in steps of the given world length, the last one possibly shorter.
  Action(const char* type, const Location& from, const Location& to, double step);
  // 8. A straight path in n equal steps. n = 0 warns, n < 0 is empty.
  Action(const char* type, const Location& from, const Location& to, int n);

  // Typed constructors: the Actions the constructors above make, with the type named by the
  // function rather than spelt in a string, so that a misspelt type ("COLOUR") is a compile
  // error instead of an Action that is ignored when applied. Each makes exactly what the string
  // form beside it makes: Action::Move(from, to, 0.01) is Action("MOVE", from, to, 0.01).
  //
  // Motion and increments, one overload per string form: a straight path in steps of a world
  // length (double) or in n equal steps (int), a template path fitted between two points, the
  // 20 steps of a template, steps from arrays, and one step (dx, dy).
  //   Move     "MOVE":     the object's location moves by each step
  //   Resize   "RESIZE":   its sizes grow by each step (a path's steps work as size increments)
  //   Fill     "FILL":     its fill grows by dx (a Line's width by dx, its style by dy)
  //   AlterLL  "ALTER_LL": the lower-left corner of the view's world window moves
  //   AlterUR  "ALTER_UR": the upper-right corner of the view's world window moves
  static Action Move(const Location& from, const Location& to, double step);
  static Action Move(const Location& from, const Location& to, int steps);
  static Action Move(const Location& from, const Location& to, PathShape shape);
  static Action Move(PathShape shape);
  static Action Move(int n, const double* dx, const double* dy);
  static Action Move(double dx, double dy);

  static Action Resize(const Location& from, const Location& to, double step);
  static Action Resize(const Location& from, const Location& to, int steps);
  static Action Resize(const Location& from, const Location& to, PathShape shape);
  static Action Resize(PathShape shape);
  static Action Resize(int n, const double* dx, const double* dy);
  static Action Resize(double dx, double dy);

  static Action Fill(const Location& from, const Location& to, double step);
  static Action Fill(const Location& from, const Location& to, int steps);
  static Action Fill(const Location& from, const Location& to, PathShape shape);
  static Action Fill(PathShape shape);
  static Action Fill(int n, const double* dx, const double* dy);
  static Action Fill(double dx, double dy);

  static Action AlterLL(const Location& from, const Location& to, double step);
  static Action AlterLL(const Location& from, const Location& to, int steps);
  static Action AlterLL(const Location& from, const Location& to, PathShape shape);
  static Action AlterLL(PathShape shape);
  static Action AlterLL(int n, const double* dx, const double* dy);
  static Action AlterLL(double dx, double dy);

  static Action AlterUR(const Location& from, const Location& to, double step);
  static Action AlterUR(const Location& from, const Location& to, int steps);
  static Action AlterUR(const Location& from, const Location& to, PathShape shape);
  static Action AlterUR(PathShape shape);
  static Action AlterUR(int n, const double* dx, const double* dy);
  static Action AlterUR(double dx, double dy);
  // "COLOR" to a colour name or "#rrggbb" (one step); "ALTER": a Text shows this text.
  static Action Color(const char* name);
  static Action Alter(const char* text);
  // "VIS": each step toggles the visibility; "RAISE" / "LOWER": on top of / below the others.
  static Action Vis(int toggles = 1);
  static Action Raise();
  static Action Lower();
  // "DELAY": frames pass with nothing done.
  static Action Delay(int frames);
  // Only what the types above say: no null name, no frame count of another type (0.5 frames).
  static Action Color(std::nullptr_t) = delete;
  static Action Alter(std::nullptr_t) = delete;
  template <class T>
  static Action Vis(T) = delete;
  template <class T>
  static Action Delay(T) = delete;

  // Copies own their offsets: a copy never shares a node with its source.
  Action(const Action& other);
  Action& operator=(const Action& other);
  Action(Action&& other) noexcept;
  Action& operator=(Action&& other) noexcept;
  ~Action();

  // Elementary operations.
  void AddOffset(double dx, double dy);
  void RemoveFirst();  // nothing on an empty Action
  void RemoveLast();
  int Length() const { return count; }
  double TotalDx() const;  // summed from first to last
  double TotalDy() const;
  Action* Copy() const;    // new heap Action; the caller deletes it
  // New heap Action whose offsets add up to to - from on each axis: an axis whose steps add up
  // to (nearly) zero gains the same share in every step, any other axis is scaled. An empty
  // Action fits the straight template instead.
  Action* FitTo(const Location& from, const Location& to) const;
  // The type, then one "dx dy" line per offset, in the default general format; flushes.
  void Print() const;

  // Transforms. Each returns a new heap Action that the caller deletes, with the receiver's
  // type, and leaves the receiver unchanged, except PadFront and PadBack.
  Action* CopyAs(const char* newType) const;
  Action* Reverse() const;            // on..o1, each negated
  Action* Smooth() const;             // same total, neighbours blended
  Action* Rotate(int degrees) const;  // counterclockwise
  Action* Scale(double sx, double sy) const;
  Action* AddToEach(double ax, double ay) const;
  // Each offset spread over r frames and cut into whole frames; always ends with the frame
  // that holds what is left, even (0, 0). An r that is not positive (or NaN) sums everything
  // into one offset; an empty receiver gives an empty Action.
  Action* Retime(double r) const;
  Action* Repeat(int k) const;        // k <= 0 gives no offsets
  // The receiver's offsets then the other's; the type of whichever is not empty, the
  // receiver's when both have offsets. A null other counts as empty.
  Action* Concatenate(const Action& other) const;
  Action* Concatenate(const Action* other) const;
  // Offset-wise sum; null when the lengths differ (or other is null).
  Action* Combine(const Action& other) const;
  Action* Combine(const Action* other) const;
  // Insert k offsets (0, 0) before the first (after the last) offset of the receiver and return
  // a copy of the receiver as it was before; k <= 0 changes nothing.
  Action* PadFront(int k);
  Action* PadBack(int k);
  // A copy with k - 1 offsets removed at the front (back): none when k <= 1, all when
  // k - 1 >= Length().
  Action* TrimFront(int k) const;
  Action* TrimBack(int k) const;

 private:
  void SetType(const char* name);
  void Clear();
  void AppendCopiesOf(const Action& other);
  void LinkBefore(Offset* node, Offset* before);  // null `before` appends
};

// The author's spelling of the same class: lumeq::Action::Move(from, to, 0.01).
namespace lumeq {
using ::Action;
}  // namespace lumeq
