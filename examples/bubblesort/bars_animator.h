// [snippet animator-class]
// The bubble sort's animator: hands each event to the view and animates the frames it asks for.
#pragma once

#include <lumeq/lumeq.h>

#include "bars_view.h"

class BarsAnimator : public AlgoAnimator {
 public:
  // Called by every send that passed the checks; eventName and the parameter slots hold the
  // event. The drivers ignore what it returns; 1 is the custom.
  int HandleAlgoEvt() override;

  BarsView view;
};
// [end animator-class]
