// DrawingOrder: a view's drawn entries bottom to top in one array, each with the paint traits last
// computed for its object, so that choosing what a frame redraws reads memory in order.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/paint_traits.h"
#include "platform/raster/surface.h"

struct ViewEntry;

// The view keeps it in step with its drawing list: every entry of the list has one slot, in
// the list's order; places left by entries that moved or left are gaps (a null entry) until a
// compaction closes them. Raising and lowering cost one slot, not a walk of the list.
class DrawingOrder {
 public:
  struct Slot {
    std::uint64_t generation = 0;  // 0: never computed, or forgotten since
    ViewEntry* entry = nullptr;    // null: a gap
  };

  // What a choice tests first, beside each slot in an array of its own so that a walk over
  // thousands of objects reads 16 bytes for each: the kept footprint while it is current,
  // kUnknown (meets every region) while it is not, kNothing (meets none) for a gap.
  static constexpr platform::PixelRect kUnknown{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  static constexpr platform::PixelRect kNothing{0, 0, 0, 0};

  void PushTop(ViewEntry* entry);
  void PushBottom(ViewEntry* entry);
  void Remove(ViewEntry* entry);
  // The entry's kept bounds no longer hold; nothing for an entry that has no slot here.
  void Forget(const ViewEntry* entry);
  // No kept bounds hold (the view has started a new generation of them).
  void ForgetAll();
  void Clear();

  // Slots First() .. End() - 1, bottom to top, gaps included. No slot moves while nothing is
  // pushed. Each has the whole traits beside it, read only where the footprint meets a region.
  std::size_t First() const { return first_; }
  std::size_t End() const { return slots_.size(); }
  Slot& At(std::size_t i) { return slots_[i]; }
  const Slot& At(std::size_t i) const { return slots_[i]; }
  PaintTraits& TraitsAt(std::size_t i) { return traits_[i]; }
  const PaintTraits& TraitsAt(std::size_t i) const { return traits_[i]; }
  const platform::PixelRect& TestAt(std::size_t i) const { return tests_[i]; }
  // Keeps the traits just computed for slot i as current.
  void Keep(std::size_t i, std::uint64_t generation) {
    slots_[i].generation = generation;
    tests_[i] = traits_[i].shape.footprint;
  }
  std::size_t Count() const { return live_; }
  // Whether the entry has a slot here (its orderSlot is then where).
  bool Holds(const ViewEntry* entry) const;

 private:
  // Lays the entries out again without gaps, with room for `below` pushes at the bottom.
  void Compact(std::size_t below);
  void CompactIfSparse();

  std::vector<Slot> slots_;
  std::vector<PaintTraits> traits_;  // beside slots_, index for index
  std::vector<platform::PixelRect> tests_;  // the same
  std::size_t first_ = 0;  // slots below it are room for PushBottom
  std::size_t live_ = 0;   // slots with an entry
};
