// DrawingOrder: slots pushed at either end, gaps left by removals, closed by compaction.
#include "framework/core/drawing_order.h"

#include "framework/core/view.h"

void DrawingOrder::PushTop(ViewEntry* entry) {
  CompactIfSparse();
  entry->orderSlot = slots_.size();
  slots_.push_back({0, entry});
  traits_.emplace_back();
  tests_.push_back(kUnknown);
  ++live_;
}

void DrawingOrder::PushBottom(ViewEntry* entry) {
  CompactIfSparse();
  // Room below grows with the count, so a run of lowerings lays the array out again only
  // a logarithmic number of times.
  if (first_ == 0) Compact(live_ + 16);
  --first_;
  entry->orderSlot = first_;
  slots_[first_] = {0, entry};
  tests_[first_] = kUnknown;
  ++live_;
}

bool DrawingOrder::Holds(const ViewEntry* entry) const {
  return entry->orderSlot >= first_ && entry->orderSlot < slots_.size() && slots_[entry->orderSlot].entry == entry;
}

void DrawingOrder::Remove(ViewEntry* entry) {
  if (!Holds(entry)) return;
  slots_[entry->orderSlot] = {};
  tests_[entry->orderSlot] = kNothing;
  --live_;
  // Gaps at the ends are given back at once, so the ends always hold entries.
  while (!slots_.empty() && slots_.back().entry == nullptr && slots_.size() > first_) {
    slots_.pop_back();
    traits_.pop_back();
    tests_.pop_back();
  }
  while (first_ < slots_.size() && slots_[first_].entry == nullptr) ++first_;
  if (live_ == 0) Clear();
}

void DrawingOrder::Forget(const ViewEntry* entry) {
  if (!Holds(entry)) return;
  slots_[entry->orderSlot].generation = 0;
  tests_[entry->orderSlot] = kUnknown;
}

void DrawingOrder::ForgetAll() {
  for (std::size_t i = first_; i < slots_.size(); ++i) {
    if (slots_[i].entry != nullptr) tests_[i] = kUnknown;
  }
}

void DrawingOrder::Clear() {
  slots_.clear();
  traits_.clear();
  tests_.clear();
  first_ = 0;
  live_ = 0;
}

void DrawingOrder::CompactIfSparse() {
  // Gaps may outnumber entries by a margin before they are closed: each compaction is paid
  // for by at least as many removals as there are entries.
  if (slots_.size() - first_ > 2 * live_ + 64) Compact(0);
}

void DrawingOrder::Compact(std::size_t below) {
  std::vector<Slot> laid;
  std::vector<PaintTraits> traits;
  std::vector<platform::PixelRect> tests;
  laid.reserve(below + live_ + live_ / 2 + 16);
  traits.reserve(laid.capacity());
  tests.reserve(laid.capacity());
  laid.resize(below);
  traits.resize(below);
  tests.resize(below, kNothing);
  for (std::size_t i = first_; i < slots_.size(); ++i) {
    if (slots_[i].entry == nullptr) continue;
    slots_[i].entry->orderSlot = laid.size();
    laid.push_back(slots_[i]);
    traits.push_back(traits_[i]);
    tests.push_back(tests_[i]);
  }
  slots_.swap(laid);
  traits_.swap(traits);
  tests_.swap(tests);
  first_ = below;
}
