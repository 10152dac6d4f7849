// What a view has shown, frame by frame, kept as what each frame changed, so that a paused view
// can show any kept frame again pixel for pixel without running the driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/raster/draw_context.h"
#include "platform/raster/surface.h"

class View;

// The memory all views' histories may take together before their oldest frames go, unless
// LUMEQ_HISTORY_MB says otherwise.
constexpr std::size_t HISTORY_DEFAULT_BUDGET = std::size_t{256} << 20;

class FrameHistory {
 public:
  explicit FrameHistory(View* view);
  ~FrameHistory();
  FrameHistory(const FrameHistory&) = delete;
  FrameHistory& operator=(const FrameHistory&) = delete;

  // Records a copy of the view's picture to its window, called by the view after each: changed
  // holds every pixel the window shows anew (none for a frame that changed nothing), pixels is
  // the picture, frame whether an animation frame made it (not a redraw). Only the live picture
  // is recorded; the view returns to it before it presents anything new.
  void Record(std::span<const platform::PixelRect> changed, const platform::Surface& pixels, bool frame);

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
  int KeptFrames() const { return static_cast<int>(frame_at_.size()); }
  std::size_t Bytes() const { return bytes_; }

  // Frames by number, for seeking: frame n is the picture shown after the history's n-th frame
  // (with the redraws that followed it), counted from the first frame it ever recorded, so a
  // number keeps its frame while older frames go (or all go, by Clear). The oldest kept is
  // the picture the first step back of all reaches (Home); the newest is the live one.
  std::int64_t OldestFrame() const { return dropped_frames_; }
  std::int64_t NewestFrame() const { return dropped_frames_ + static_cast<std::int64_t>(frame_at_.size()); }
  std::int64_t ShownFrame() const;
  // Shows frame n (held within the oldest and the newest) exactly as it was shown, from the
  // nearest full picture kept or from what is shown, whichever has fewer changes to apply.
  void ShowFrame(std::int64_t frame);
  // The full pictures kept for seeking, and the memory they take (within Bytes()).
  int Checkpoints() const { return static_cast<int>(checkpoints_.size()); }
  std::size_t CheckpointBytes() const { return checkpoint_bytes_; }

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

  // A full picture of what was shown at an entry position (absolute: counted from the first
  // entry ever kept, as positions shift when the oldest entries go), as picture_runs.
  struct Checkpoint {
    std::uint64_t at = 0;
    std::vector<std::uint32_t> runs;
  };

  static std::size_t EntryBytes(const Entry& entry);
  static std::size_t CheckpointSize(const Checkpoint& checkpoint);
  // Applies the entry to the kept picture; returns the box of what it changed.
  platform::PixelRect Apply(const Entry& entry);
  // Brings the kept picture to entry position target and shows what changed.
  void MoveTo(std::size_t target);
  void TakeCheckpoint();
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
  // The absolute positions of the entries that are frames, oldest first, and what went before
  // the oldest kept entry.
  std::deque<std::uint64_t> frame_at_;
  std::uint64_t dropped_entries_ = 0;
  std::int64_t dropped_frames_ = 0;
  std::deque<Checkpoint> checkpoints_;  // by position, oldest first
  std::size_t checkpoint_bytes_ = 0;
  int frames_since_checkpoint_ = 0;
};

// Every view's history together: the keyboard steps them in lockstep.
bool AnyHistoryReviewing();
bool HistoriesStepBack();
bool HistoriesStepForward();
void HistoriesToFirst();
void HistoriesToLive();
std::size_t HistoriesBytes();

// All histories as one run of frames, as the keyboard steps them: numbered by the first view's
// history, the others the same number of frames from their newest (or their oldest, when they
// keep fewer). Zeros while no view keeps any frame.
struct HistoriesFrames {
  std::int64_t oldest = 0;
  std::int64_t newest = 0;
  std::int64_t shown = 0;
};
HistoriesFrames HistoriesFrameSpan();
void HistoriesShowFrame(std::int64_t frame);

// Told whenever what a view shows may have changed (a frame shown, a past frame shown, a
// history cleared), so that whoever shows where the views are (the timeline) can catch up.
// One watcher; null removes it.
void SetHistoryWatcher(void (*watcher)());

// A full picture is kept every this many frames, so that seeking applies at most half as many
// changes; bench/history_seek_bench.cpp measures seeks and memory for several.
constexpr int HISTORY_CHECKPOINT_FRAMES = 1000;
int HistoryCheckpointFrames();
void SetHistoryCheckpointFrames(int frames);  // for the benchmark; at least 1

// The memory bound shared by all histories; the oldest frames go first when it is passed.
std::size_t HistoryBudget();
void SetHistoryBudget(std::size_t bytes);
