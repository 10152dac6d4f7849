// The frames a view has shown, as the XOR of what each copy to its window changed, and the
// stepping through them; the memory bound all views' histories share.
#include "framework/core/frame_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/core/view.h"
#include "framework/core/xor_runs.h"
#include "framework/graphics/drawable.h"
#include "framework/shell/review_steps.h"
#include "platform/raster/raster.h"

namespace {

std::vector<FrameHistory*>& histories() {
  // Never destroyed: the histories of static views are taken off it by destructors that run
  // at exit, possibly after this list's own destructor would have run.
  static auto* list = new std::vector<FrameHistory*>;
  return *list;
}

std::size_t total_bytes = 0;

std::size_t budget_from_environment() {
  const char* text = std::getenv("LUMEQ_HISTORY_MB");
  if (text == nullptr || *text == '\0') return HISTORY_DEFAULT_BUDGET;
  char* end = nullptr;
  errno = 0;
  const long long megabytes = std::strtoll(text, &end, 10);
  // A value that is not a plain number of megabytes (or absurdly large) keeps the default.
  if (errno != 0 || end == text || *end != '\0' || megabytes < 0 || megabytes > (1LL << 30)) {
    return HISTORY_DEFAULT_BUDGET;
  }
  return static_cast<std::size_t>(megabytes) << 20;
}

std::size_t& budget() {
  static std::size_t bytes = budget_from_environment();
  return bytes;
}

}  // namespace

FrameHistory::FrameHistory(View* view) : view_(view) {
  histories().push_back(this);
  AddFrameObserver(this);
  ReviewControls controls;
  controls.reviewing = AnyHistoryReviewing;
  controls.step_back = HistoriesStepBack;
  controls.step_forward = HistoriesStepForward;
  controls.to_first = HistoriesToFirst;
  controls.to_live = HistoriesToLive;
  set_review_controls(controls);
}

FrameHistory::~FrameHistory() {
  RemoveFrameObserver(this);
  Clear();
  std::erase(histories(), this);
}

std::size_t FrameHistory::EntryBytes(const Entry& entry) {
  return sizeof(Entry) + entry.data.capacity() * sizeof(std::uint32_t);
}

void FrameHistory::Clear() {
  entries_.clear();
  total_bytes -= std::min(total_bytes, bytes_);
  bytes_ = 0;
  position_ = 0;
  shown_ = platform::Surface(0, 0);
  shown_context_ = platform::DrawContext();
}

int FrameHistory::KeptFrames() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.frame; }));
}

void FrameHistory::FramePresented(View& view, std::span<const platform::PixelRect> copied,
                                  const platform::Surface& pixels) {
  if (&view != view_) return;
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
    return;
  }
  static_assert(platform::kMaxSurfaceSide <= 0xFFFF, "a rectangle's sides are kept in 16 bits");
  // One entry for all the copied rectangles: runs over their box, which looks only at their
  // pixels but needs one header. Outside them the picture did not change.
  platform::PixelRect box{};
  for (const platform::PixelRect& each : copied) box = union_rects(box, intersect_rects(each, shown_.bounds()));
  scratch_.clear();
  if (!box.empty()) {
    scratch_.resize(kHeader);
    xor_runs::encode(shown_, pixels, box, copied, scratch_);
    if (scratch_.size() == kHeader) {
      scratch_.clear();  // nothing changed: nothing kept
    } else {
      scratch_[0] = static_cast<std::uint32_t>(box.left) | static_cast<std::uint32_t>(box.top) << 16;
      scratch_[1] = static_cast<std::uint32_t>(box.right) | static_cast<std::uint32_t>(box.bottom) << 16;
    }
  }
  const bool frame = view.PresentingFrame() != NOT_A_FRAME;
  // A redraw that changed nothing (an exposed window) is no step; a frame always is, so that
  // n steps back are n frames back.
  if (scratch_.empty() && !frame) return;
  Entry entry;
  entry.frame = frame;
  entry.data.assign(scratch_.begin(), scratch_.end());
  const std::size_t size = EntryBytes(entry);
  entries_.push_back(std::move(entry));
  position_ = entries_.size();
  bytes_ += size;
  total_bytes += size;
  Trim();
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

void FrameHistory::ToFirst() {
  platform::PixelRect changed{};
  while (position_ > 0) {
    --position_;
    changed = union_rects(changed, Apply(entries_[position_]));
  }
  Show(changed);
}

void FrameHistory::ToLive() {
  platform::PixelRect changed{};
  while (Reviewing()) {
    changed = union_rects(changed, Apply(entries_[position_]));
    ++position_;
  }
  Show(changed);
}

void FrameHistory::Trim() {
  // Only ever called at the live picture, so the entries dropped are all behind it.
  while (total_bytes > budget() && !entries_.empty()) {
    const std::size_t size = EntryBytes(entries_.front());
    entries_.pop_front();
    bytes_ -= size;
    total_bytes -= size;
    --position_;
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

std::size_t HistoryBudget() { return budget(); }

void SetHistoryBudget(std::size_t bytes) { budget() = bytes; }
