// [snippet view-top]
// The bubble sort view's handlers: objects made in world coordinates (0 to 1, y upwards) and
// Actions programmed on them at the view's clock.
#include "bars_view.h"

#include <string>
#include <utility>

#include <lumeq/lumeq.h>

namespace {

constexpr double kBase = 0.15;      // world y of every bar's foot
constexpr double kTallest = 0.65;   // the height of the number 100
constexpr int kCompareFrames = 12;  // how long a compared pair stays orange

}  // namespace
// [end view-top]

// [snippet view-init]
int BarsView::Init(int count) {
  count_ = count;
  // A title, a mode and a size (0, 0: the default size). COORDS_FIXED keeps the world window
  // at (0, 0)-(1, 1) and stretches the picture when the window is resized.
  Open("Bubble sort", COORDS_FIXED, 0, 0);
  SetBackground("white");
  AnimObject* title = new Text(this, 1, 0.5, 0.9, "black", "Arial|16|B", "Bubble sort", 1);
  title->Originate(time);
  return 1;
}
// [end view-init]

// [snippet view-bar]
// The bars share the middle 0.8 of the width: each stands in a slot of its own, 0.7 of the
// slot wide, with 0.15 of the slot free on either side.
double BarsView::Left(int position) const {
  const double slot = 0.8 / count_;
  return 0.1 + position * slot + 0.15 * slot;
}

int BarsView::Bar(int position, int number) {
  if (position < 0 || position >= count_) return 0;
  const int shown = number < 0 ? 0 : number > 100 ? 100 : number;
  const double width = 0.7 * 0.8 / count_;
  const double height = kTallest * (shown == 0 ? 0.01 : shown / 100.0);
  // The view owns every object made for it: never delete them yourself.
  AnimObject* bar = new Rectangle(this, 1, Left(position), kBase, width, height, "steel blue", 1.0);
  // Where the bar's top middle is, as a value: nothing to delete.
  const Location top = lumeq::Locate(*bar, PART_N);
  const std::string label = std::to_string(number);
  AnimObject* text = new Text(this, 1, top.x(), top.y() + 0.03, "black", nullptr, label.c_str(), 1);
  // Each object appears only once it is originated; a Set is never drawn itself, so its
  // members are originated one by one.
  bar->Originate(time);
  text->Originate(time);
  AnimObject* members[] = {bar, text};
  bars_[position] = bar;
  groups_[position] = new Set(this, 2, members);
  return 1;
}
// [end view-bar]

// [snippet view-compare]
int BarsView::Compare(int a, int b) {
  // Temporaries can be programmed: the object keeps its own copy of each Action.
  bars_[a]->Program(time, Action::Color("orange"));
  bars_[b]->Program(time, Action::Color("orange"));
  bars_[a]->Program(time + kCompareFrames, Action::Color("steel blue"));
  bars_[b]->Program(time + kCompareFrames, Action::Color("steel blue"));
  return kCompareFrames + 1;
}
// [end view-compare]

// [snippet view-swap]
int BarsView::Swap(int a, int b) {
  // a goes right over the top, b left underneath: the same arc backwards.
  const Action over = Action::Move(Location(Left(a), 0), Location(Left(b), 0), PATH_CLOCKWISE);
  const Action under = lumeq::Reverse(over);
  // Programming a Set programs each member: the bar and its label move together.
  const int frames = groups_[a]->Program(time, over);
  groups_[b]->Program(time, under);
  groups_[a]->Program(time, Action::Raise());  // the one going over is drawn on top
  std::swap(bars_[a], bars_[b]);
  std::swap(groups_[a], groups_[b]);
  return frames;
}
// [end view-swap]

// [snippet view-sorted]
int BarsView::Sorted(int position) {
  if (position < 0 || position >= count_) return 0;
  return bars_[position]->Program(time, Action::Color("forest green"));
}
// [end view-sorted]
