// The frames a view has shown, as the XOR of what each copy to its window changed, and the
// stepping through them; the memory bound all views' histories share.
#include "framework/core/frame_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/picture_runs.h"
#include "framework/core/view.h"
#include "framework/core/xor_runs.h"
#include "framework/graphics/drawable.h"
#include "framework/shell/diagnostics.h"
#include "platform/raster/raster.h"

namespace {

std::vector<FrameHistory*>& histories() {
  // Never destroyed: the histories of static views are taken off it by destructors that run
  // at exit, possibly after this list's own destructor would have run.
  static auto* list = new std::vector<FrameHistory*>;
  return *list;
}

std::size_t total_bytes = 0;

constexpr long long kMostHistoryMegabytes = 1LL << 30;

std::size_t budget_from_environment() {
  const char* text = std::getenv("LUMEQ_HISTORY_MB");
  if (text == nullptr || *text == '\0') return HISTORY_DEFAULT_BUDGET;
  char* end = nullptr;
  errno = 0;
  const long long megabytes = std::strtoll(text, &end, 10);
  // A value that is not a plain number of megabytes (or absurdly large) keeps the default, and
  // says so: a setting that silently does nothing would leave the person guessing.
  if (errno != 0 || end == text || *end != '\0' || megabytes < 0 || megabytes > kMostHistoryMegabytes) {
    program_error_line("LUMEQ_HISTORY_MB must be a whole number of megabytes from 0 to " +
                       std::to_string(kMostHistoryMegabytes) + "; \"" + text + "\" is not, so the default of " +
                       std::to_string(HISTORY_DEFAULT_BUDGET >> 20) + " is used");
    return HISTORY_DEFAULT_BUDGET;
  }
  // Where a size holds 32 bits (the web build), a budget past it is no bound at all.
  constexpr auto kMostBytes = static_cast<unsigned long long>(static_cast<std::size_t>(-1));
  const auto bytes = static_cast<unsigned long long>(megabytes);
  return bytes > (kMostBytes >> 20) ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(bytes << 20);
}

std::size_t& budget() {
  static std::size_t bytes = budget_from_environment();
  return bytes;
}

int checkpoint_frames = HISTORY_CHECKPOINT_FRAMES;

void (*watcher)() = nullptr;

void tell_watcher() {
  if (watcher != nullptr) watcher();
}

// What decoding a full picture costs, in entries applied, for a picture of this many pixels: a
// seek starts from a checkpoint only when that saves more. Decoding is filling, and most
// entries are a few hundred pixels; the benchmark's seeks are fastest about here.
std::size_t decode_cost(const platform::Surface& picture) {
  return static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) / 4096;
}

std::size_t distance(std::uint64_t a, std::uint64_t b) { return static_cast<std::size_t>(a > b ? a - b : b - a); }

}  // namespace

FrameHistory::FrameHistory(View* view) : view_(view) {
  histories().push_back(this);
}

FrameHistory::~FrameHistory() {
  Clear();
  std::erase(histories(), this);
}

std::size_t FrameHistory::EntryBytes(const Entry& entry) {
  // A frame also takes its place in frame_at_.
  return sizeof(Entry) + entry.data.capacity() * sizeof(std::uint32_t) + (entry.frame ? sizeof(std::uint64_t) : 0);
}

std::size_t FrameHistory::CheckpointSize(const Checkpoint& checkpoint) {
  return sizeof(Checkpoint) + checkpoint.runs.capacity() * sizeof(std::uint32_t);
}

void FrameHistory::Clear() {
  // Numbers go on from where they were, as if every frame had gone the way the oldest go: a
  // number taken before means no frame kept now.
  dropped_entries_ += entries_.size();
  dropped_frames_ += static_cast<std::int64_t>(frame_at_.size());
  entries_.clear();
  frame_at_.clear();
  checkpoints_.clear();
  checkpoint_bytes_ = 0;
  frames_since_checkpoint_ = 0;
  total_bytes -= std::min(total_bytes, bytes_);
  bytes_ = 0;
  position_ = 0;
  tell_watcher();
  shown_ = platform::Surface(0, 0);
  shown_context_ = platform::DrawContext();
}

void FrameHistory::Record(std::span<const platform::PixelRect> changed, const platform::Surface& pixels, bool frame) {
  tell_watcher();
  // With no memory for a history nothing can be kept, so neither the frame is encoded nor the
  // picture copied: a run with LUMEQ_HISTORY_MB=0 pays nothing per frame. Should memory be
  // given later, the next copy starts the history afresh from the whole picture.
  if (budget() == 0) {
    if (shown_.width() != 0 || !entries_.empty()) Clear();
    return;
  }
  // The view goes back to the live picture before it shows anything new; should it not have,
  // the entries still have to meet the picture they were made against.
  if (Reviewing()) ToLive();
  if (shown_.width() != pixels.width() || shown_.height() != pixels.height()) {
    // A new picture size (the first copy, or a resize): the old frames no longer fit it.
    Clear();
    shown_ = pixels;
    shown_context_ = platform::DrawContext(&shown_, 0, 0, shown_.bounds());
    TakeCheckpoint();  // so that the oldest frame is as near as any other
    Trim();
    return;
  }
  static_assert(platform::kMaxSurfaceSide <= 0xFFFF, "a rectangle's sides are kept in 16 bits");
  // One entry for all the changed rectangles: runs over their box, which looks only at their
  // pixels but needs one header. Outside them the picture did not change.
  platform::PixelRect box{};
  for (const platform::PixelRect& each : changed) box = union_rects(box, intersect_rects(each, shown_.bounds()));
  scratch_.clear();
  if (!box.empty()) {
    scratch_.resize(kHeader);
    xor_runs::encode(shown_, pixels, box, changed, scratch_);
    if (scratch_.size() == kHeader) {
      scratch_.clear();  // nothing changed: nothing kept
    } else {
      scratch_[0] = static_cast<std::uint32_t>(box.left) | static_cast<std::uint32_t>(box.top) << 16;
      scratch_[1] = static_cast<std::uint32_t>(box.right) | static_cast<std::uint32_t>(box.bottom) << 16;
    }
  }
  // A redraw that changed nothing (an exposed window) is no step; a frame always is, so that
  // n steps back are n frames back.
  if (scratch_.empty() && !frame) return;
  Entry entry;
  entry.frame = frame;
  entry.data.assign(scratch_.begin(), scratch_.end());
  const std::size_t size = EntryBytes(entry);
  if (frame) frame_at_.push_back(dropped_entries_ + entries_.size());
  entries_.push_back(std::move(entry));
  position_ = entries_.size();
  bytes_ += size;
  total_bytes += size;
  if (frame && ++frames_since_checkpoint_ >= checkpoint_frames) TakeCheckpoint();
  Trim();
}

void FrameHistory::TakeCheckpoint() {
  // Taken at the live picture, which shown_ then is.
  frames_since_checkpoint_ = 0;
  scratch_.clear();
  picture_runs::encode(shown_, scratch_);
  Checkpoint checkpoint;
  checkpoint.at = dropped_entries_ + entries_.size();
  checkpoint.runs.assign(scratch_.begin(), scratch_.end());
  const std::size_t size = CheckpointSize(checkpoint);
  checkpoints_.push_back(std::move(checkpoint));
  checkpoint_bytes_ += size;
  bytes_ += size;
  total_bytes += size;
}

std::int64_t FrameHistory::ShownFrame() const {
  // Asked after every frame (the timeline follows it), and then always live: no search.
  if (!Reviewing()) return NewestFrame();
  const std::uint64_t at = dropped_entries_ + position_;
  const auto before = std::lower_bound(frame_at_.begin(), frame_at_.end(), at);
  return dropped_frames_ + (before - frame_at_.begin());
}

void FrameHistory::ShowFrame(std::int64_t frame) {
  if (shown_.width() == 0) return;
  frame = std::clamp(frame, OldestFrame(), NewestFrame());
  // The place stepping stops at for the frame: just before the frame after it came (Home's
  // place for the oldest, the live picture for the newest).
  std::size_t target = 0;
  if (frame == NewestFrame()) {
    target = entries_.size();
  } else if (frame > OldestFrame()) {
    target = static_cast<std::size_t>(frame_at_[static_cast<std::size_t>(frame - dropped_frames_)] - dropped_entries_);
  }
  MoveTo(target);
}

void FrameHistory::MoveTo(std::size_t target) {
  platform::PixelRect changed{};
  // From the checkpoint nearest the target, when that applies fewer entries than going from
  // what is shown.
  const std::uint64_t at = dropped_entries_ + target;
  const auto after = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), at,
                                      [](const Checkpoint& c, std::uint64_t a) { return c.at < a; });
  const Checkpoint* nearest = after != checkpoints_.end() ? &*after : nullptr;
  if (after != checkpoints_.begin()) {
    const Checkpoint* before = &*std::prev(after);
    if (nearest == nullptr || distance(before->at, at) <= distance(nearest->at, at)) nearest = before;
  }
  if (nearest != nullptr && distance(nearest->at, at) + decode_cost(shown_) < distance(position_, target)) {
    picture_runs::decode(nearest->runs.data(), nearest->runs.size(), shown_);
    position_ = static_cast<std::size_t>(nearest->at - dropped_entries_);
    changed = shown_.bounds();
  }
  while (position_ > target) {
    --position_;
    changed = union_rects(changed, Apply(entries_[position_]));
  }
  while (position_ < target) {
    changed = union_rects(changed, Apply(entries_[position_]));
    ++position_;
  }
  Show(changed);
}

platform::PixelRect FrameHistory::Apply(const Entry& entry) {
  const std::vector<std::uint32_t>& data = entry.data;
  if (data.size() <= kHeader) return {};
  const platform::PixelRect box{static_cast<int>(data[0] & 0xFFFFu), static_cast<int>(data[0] >> 16),
                                static_cast<int>(data[1] & 0xFFFFu), static_cast<int>(data[1] >> 16)};
  xor_runs::apply(shown_, box, data.data() + kHeader, data.size() - kHeader);
  return box;
}

void FrameHistory::Show(const platform::PixelRect& rect) {
  tell_watcher();
  if (rect.empty() || view_ == nullptr || !view_->shown || view_->drawingArea == nullptr) return;
  platform::DrawContext* window = view_->drawingArea->drawContext();
  if (window == nullptr) return;
  platform::bit_blt(*window, rect.left, rect.top, rect.width(), rect.height(), shown_context_, rect.left, rect.top);
}

void FrameHistory::ShowAgain() { Show(shown_.bounds()); }

// The places stepping stops at are what the window showed just before each frame came (and the
// live picture): a redraw between two frames (a pan) belongs to the earlier one, as it was
// shown last.
bool FrameHistory::StepBack() {
  if (position_ == 0) return false;
  platform::PixelRect changed{};
  do {
    --position_;
    changed = union_rects(changed, Apply(entries_[position_]));
  } while (position_ > 0 && !entries_[position_].frame);
  Show(changed);
  return true;
}

bool FrameHistory::StepForward() {
  if (!Reviewing()) return false;
  platform::PixelRect changed{};
  do {
    changed = union_rects(changed, Apply(entries_[position_]));
    ++position_;
  } while (position_ < entries_.size() && !entries_[position_].frame);
  Show(changed);
  return true;
}

void FrameHistory::ToFirst() { MoveTo(0); }

void FrameHistory::ToLive() { MoveTo(entries_.size()); }

void FrameHistory::Trim() {
  // Only ever called at the live picture, so the entries dropped are all behind it.
  while (total_bytes > budget() && !entries_.empty()) {
    const std::size_t size = EntryBytes(entries_.front());
    if (entries_.front().frame) {
      frame_at_.pop_front();
      ++dropped_frames_;
    }
    entries_.pop_front();
    ++dropped_entries_;
    bytes_ -= size;
    total_bytes -= size;
    --position_;
    // A picture from before the oldest entry can no longer be reached from.
    while (!checkpoints_.empty() && checkpoints_.front().at < dropped_entries_) {
      const std::size_t kept = CheckpointSize(checkpoints_.front());
      checkpoints_.pop_front();
      checkpoint_bytes_ -= kept;
      bytes_ -= kept;
      total_bytes -= kept;
    }
  }
  // With no entry left, a picture kept for seeking is only weight.
  while (total_bytes > budget() && !checkpoints_.empty()) {
    const std::size_t kept = CheckpointSize(checkpoints_.back());
    checkpoints_.pop_back();
    checkpoint_bytes_ -= kept;
    bytes_ -= kept;
    total_bytes -= kept;
  }
}

bool AnyHistoryReviewing() {
  return std::any_of(histories().begin(), histories().end(), [](const FrameHistory* h) { return h->Reviewing(); });
}

bool HistoriesStepBack() {
  bool moved = false;
  for (FrameHistory* h : histories()) moved = h->StepBack() || moved;
  return moved;
}

bool HistoriesStepForward() {
  bool moved = false;
  for (FrameHistory* h : histories()) moved = h->StepForward() || moved;
  return moved;
}

void HistoriesToFirst() {
  for (FrameHistory* h : histories()) h->ToFirst();
}

void HistoriesToLive() {
  for (FrameHistory* h : histories()) h->ToLive();
}

std::size_t HistoriesBytes() { return total_bytes; }

namespace {

// The history that numbers the frames of all: the one that has shown the most (the first of
// those, as views animated in lockstep show the same number).
FrameHistory* lead_history() {
  FrameHistory* lead = nullptr;
  for (FrameHistory* h : histories()) {
    if (lead == nullptr || h->NewestFrame() > lead->NewestFrame()) lead = h;
  }
  return lead;
}

}  // namespace

HistoriesFrames HistoriesFrameSpan() {
  const FrameHistory* lead = lead_history();
  if (lead == nullptr) return {};
  return {lead->OldestFrame(), lead->NewestFrame(), lead->ShownFrame()};
}

void HistoriesShowFrame(std::int64_t frame) {
  FrameHistory* lead = lead_history();
  if (lead == nullptr) return;
  const std::int64_t back = lead->NewestFrame() - std::clamp(frame, lead->OldestFrame(), lead->NewestFrame());
  for (FrameHistory* h : histories()) h->ShowFrame(h->NewestFrame() - back);
}

void SetHistoryWatcher(void (*w)()) { watcher = w; }

int HistoryCheckpointFrames() { return checkpoint_frames; }

void SetHistoryCheckpointFrames(int frames) { checkpoint_frames = std::max(frames, 1); }

std::size_t HistoryBudget() { return budget(); }

void SetHistoryBudget(std::size_t bytes) { budget() = bytes; }
