// [snippet view-class]
// The bubble sort's view: one bar per number with the number above it; compared bars turn
// orange, exchanged bars swap places along two arcs, bars in their final place turn green.
#pragma once

#include <lumeq/lumeq.h>

#include "events.h"  // MAX_NUMBERS

class BarsView : public View {
 public:
  // One handler per event: each programs its Actions from `time` on and returns how many
  // frames they take, which the animator then animates.
  int Init(int count);
  int Bar(int position, int number);
  int Compare(int a, int b);
  int Swap(int a, int b);
  int Sorted(int position);

 private:
  double Left(int position) const;  // world x of the bar's left side

  int count_ = 0;
  AnimObject* bars_[MAX_NUMBERS] = {};    // the Rectangle at each position
  AnimObject* groups_[MAX_NUMBERS] = {};  // the Set of that Rectangle and its label
};
// [end view-class]
