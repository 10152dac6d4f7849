// QueryAnimator: timequery's animator, which owns the super-cache view and dispatches the
// driver's events to its handlers.
#pragma once

#include "framework/events/algo_animator.h"
#include "programs/timequery/super_cache_view.h"

class QueryAnimator final : public AlgoAnimator {
 public:
  // After the AlgoAnimator part (which sets up run control) and the view: the view joins the
  // animator's own view list.
  QueryAnimator();
  ~QueryAnimator() = default;

  // "Init" opens the view and then, like every name without a handler ("WAIT" among them),
  // pumps window messages once. Returns 1.
  int HandleAlgoEvt() override;

  SuperCacheView view;
};
