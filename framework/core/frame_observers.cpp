// The process-wide list of frame observers and the call the view makes after each copy.
#include "framework/core/frame_observers.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<FrameObserver*>& observers() {
  // Never destroyed: views are often statics (a program's animator owns its view), and their
  // destructors, which run at exit in no order we choose, still take their observers off.
  static auto* list = new std::vector<FrameObserver*>;
  return *list;
}

int notifying = 0;  // nesting depth of NotifyFramePresented

}  // namespace

void AddFrameObserver(FrameObserver* observer) {
  if (observer == nullptr) return;
  std::vector<FrameObserver*>& list = observers();
  if (notifying == 0) std::erase(list, nullptr);
  if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void RemoveFrameObserver(FrameObserver* observer) {
  std::vector<FrameObserver*>& list = observers();
  // Nulled, not erased: a notification may be walking the list. The nulls go once none is.
  std::replace(list.begin(), list.end(), observer, static_cast<FrameObserver*>(nullptr));
}

void NotifyFramePresented(View& view, std::span<const platform::PixelRect> copied, const platform::Surface& pixels) {
  std::vector<FrameObserver*>& list = observers();
  ++notifying;
  // By index: an observer may add another, which then hears from the next frame on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    if (list[i] != nullptr) list[i]->FramePresented(view, copied, pixels);
  }
  if (--notifying == 0) std::erase(list, nullptr);
}
