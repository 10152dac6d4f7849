// For the event tests: an animator that records what it dispatches, and standard output caught
// while something runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/events/algo_animator.h"
#include "framework/events/event_errors.h"

namespace events_test {

class Recorder : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override {
    handled.push_back(eventName);
    return 7;
  }
  std::vector<std::string> handled;
};

// What the action writes to standard output, the count of a run of repeated lines included.
inline std::string capture(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  end_algo_error_repeats();
  return testing::internal::GetCapturedStdout();
}

}  // namespace events_test
