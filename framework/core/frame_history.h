// What a view has shown, frame by frame, kept as what each frame changed, so that a paused view
// can show any kept frame again pixel for pixel without running the driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "framework/core/frame_observers.h"
#include "platform/raster/draw_context.h"
#include "platform/raster/surface.h"

class View;

// The memory all views' histories may take together before their oldest frames go, unless
// LUMEQ_HISTORY_MB says otherwise.
constexpr std::size_t HISTORY_DEFAULT_BUDGET = std::size_t{256} << 20;

class FrameHistory : public FrameObserver {
 public:
  explicit FrameHistory(View* view);
  ~FrameHistory() override;
  FrameHistory(const FrameHistory&) = delete;
  FrameHistory& operator=(const FrameHistory&) = delete;

  // Records a copy of the view's picture to its window. Only the live picture is recorded;
  // the view returns to it before it presents anything new.
  void FramePresented(View& view, std::span<const platform::PixelRect> copied,
                      const platform::Surface& pixels) override;

  // Whether the window shows a past frame rather than the live one.
  bool Reviewing() const { return position_ < entries_.size(); }
  // One frame back or forward; false when there is none that way. Forward from the last past
  // frame shows the live picture again.
  bool StepBack();
  bool StepForward();
  void ToFirst();
  void ToLive();
  // Shows the reviewed picture again (the window lost its pixels).
  void ShowAgain();
  // Forgets everything shown; the next copy to the window starts anew.
  void Clear();

  // The frames kept (each can be shown again), and the memory the history holds.
  int KeptFrames() const;
  std::size_t Bytes() const { return bytes_; }

 private:
  // What one copy to the window changed: within the box of the copied rectangles, the XOR of
  // the pixels before and after as runs (xor_runs.h), so that applying it to either picture
  // gives the other, after a header of two words (left and top, right and bottom, 16 bits
  // each, as no side exceeds 32768). A frame that changed nothing keeps no words at all.
  // frame: it came from an animation frame (not a redraw).
  struct Entry {
    std::vector<std::uint32_t> data;
    bool frame = true;
  };
  static constexpr std::size_t kHeader = 2;

  static std::size_t EntryBytes(const Entry& entry);
  // Applies the entry to the kept picture; returns the box of what it changed.
  platform::PixelRect Apply(const Entry& entry);
  void Show(const platform::PixelRect& rect);
  void Trim();

  View* view_;
  // The picture the window shows: the live one while not reviewing.
  platform::Surface shown_{0, 0};
  platform::DrawContext shown_context_;
  std::deque<Entry> entries_;
  std::size_t position_ = 0;  // entries applied to reach what is shown; entries_.size() is live
  std::size_t bytes_ = 0;
  std::vector<std::uint32_t> scratch_;
};

// Every view's history together: the keyboard steps them in lockstep.
bool AnyHistoryReviewing();
bool HistoriesStepBack();
bool HistoriesStepForward();
void HistoriesToFirst();
void HistoriesToLive();
std::size_t HistoriesBytes();

// The memory bound shared by all histories; the oldest frames go first when it is passed.
std::size_t HistoryBudget();
void SetHistoryBudget(std::size_t bytes);
