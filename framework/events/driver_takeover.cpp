// The animators that exist, and the takeover armed for the first call of a driver.
#include "framework/events/driver_takeover.h"

#include <algorithm>

namespace {

std::vector<AlgoAnimator*>& animators() {
  static auto* list = new std::vector<AlgoAnimator*>;  // never destroyed: static animators go last
  return *list;
}

TakeoverDriver armed = nullptr;

}  // namespace

void take_over_driver(TakeoverDriver driver) { armed = driver; }

const std::vector<AlgoAnimator*>& existing_animators() { return animators(); }

void animator_made(AlgoAnimator* animator) { animators().push_back(animator); }

void animator_gone(AlgoAnimator* animator) {
  auto& list = animators();
  list.erase(std::remove(list.begin(), list.end(), animator), list.end());
}

void driver_call(AlgoAnimator& animator) {
  if (armed == nullptr) return;
  // Disarmed first: the driver's own calls on the animator go through.
  const TakeoverDriver driver = armed;
  armed = nullptr;
  driver(animator);
}
