// The animated GIF writer: each frame is the sub-image around the pixels that changed, with an
// exact palette of its own and the unchanged pixels transparent, drawn over what came before.
// What a frame's image holds depends only on its pixels and on the ones it is drawn over, so the
// animation finds the box and copies it out, and a few threads encode the boxes side by side;
// the images are written in order, each once its delay is known (when the next frame comes),
// since a frame's delay precedes its image in the file. The bytes are the same whichever thread
// encodes a frame.
#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"
#include "framework/record/worker_pool_internal.h"

namespace {

// Colours of one sub-image and their palette indices, in the order first met (so the same
// pictures always give the same bytes). Open addressing over the 24-bit colour values.
class ExactPalette {
 public:
  static constexpr int kMaxColors = 255;  // index 255 stays free for transparency

  void Clear() {
    colors_.clear();
    std::fill(slots_.begin(), slots_.end(), kEmpty);
  }
  // The colour's index; -1 once a 256th colour would be needed.
  int IndexOf(platform::ColorValue c) {
    std::size_t slot = (c * 2654435761u) & (kSlots - 1);
    for (;;) {
      const std::uint32_t entry = slots_[slot];
      if (entry == kEmpty) break;
      if ((entry & 0xFFFFFF) == c) return static_cast<int>(entry >> 24);
      slot = (slot + 1) & (kSlots - 1);
    }
    if (static_cast<int>(colors_.size()) == kMaxColors) return -1;
    const int index = static_cast<int>(colors_.size());
    colors_.push_back(c);
    slots_[slot] = (static_cast<std::uint32_t>(index) << 24) | c;
    return index;
  }
  const std::vector<platform::ColorValue>& Colors() const { return colors_; }

 private:
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // colour values never have a high byte
  std::vector<platform::ColorValue> colors_;
  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(kSlots, kEmpty);
};

// The smallest rectangle within `within` where the two pictures differ; empty when they do not.
platform::PixelRect difference_box(const platform::Surface& a, const platform::Surface& b,
                                   const platform::PixelRect& within) {
  platform::PixelRect box{};
  for (int y = within.top; y < within.bottom; ++y) {
    const platform::ColorValue* ra = a.row(y) + within.left;
    const platform::ColorValue* rb = b.row(y) + within.left;
    const int n = within.width();
    if (std::memcmp(ra, rb, static_cast<std::size_t>(n) * sizeof *ra) == 0) continue;
    int first = 0;
    while (ra[first] == rb[first]) ++first;
    int last = n - 1;
    while (ra[last] == rb[last]) --last;
    const platform::PixelRect row{within.left + first, y, within.left + last + 1, y + 1};
    box = platform::union_rects(box, row);
  }
  return box;
}

// One frame's box, copied out for a thread to encode, and what the encoding gives.
struct GifFrame {
  platform::PixelRect box;
  bool whole = false;                         // every pixel drawn (the first frame): none transparent
  std::vector<platform::ColorValue> now;      // the box's pixels, row by row
  std::vector<platform::ColorValue> before;   // what the GIF showed there (not for a whole frame)
  std::int64_t tick = 0;
  // Set by the thread that encodes it:
  std::vector<GifByteType> image;  // the image descriptor, its palette and its LZW data
  int transparent = NO_TRANSPARENT_COLOR;
  bool encoded = false;
  bool done = false;
};

// Collects what giflib writes while one frame's image is encoded.
int to_image(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* image = static_cast<std::vector<GifByteType>*>(gif->UserData);
  if (image != nullptr) image->insert(image->end(), bytes, bytes + count);
  return count;
}

// Marks transparent pixels during the scan; colours take at most indices 0 to 254.
constexpr GifPixelType kTransparent = 255;

// A frame of more than 255 colours: the box quantised to 256 without dithering, so that flat
// areas stay flat and the result is the same every time.
bool quantise(const GifFrame& f, std::vector<GifPixelType>* indices, std::vector<GifColorType>* colors) {
  const int w = f.box.width(), h = f.box.height();
  std::vector<liq_color> rgba(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const platform::ColorValue c = f.now[i];
    rgba[i] = {static_cast<unsigned char>(platform::red_of(c)), static_cast<unsigned char>(platform::green_of(c)),
               static_cast<unsigned char>(platform::blue_of(c)), 255};
  }
  liq_attr* attr = liq_attr_create();
  if (attr == nullptr) return false;
  liq_set_max_colors(attr, 256);
  liq_set_speed(attr, 4);
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
  liq_result* result = nullptr;
  bool ok = image != nullptr && liq_image_quantize(image, attr, &result) == LIQ_OK;
  if (ok) {
    liq_set_dithering_level(result, 0.0f);
    ok = liq_write_remapped_image(result, image, indices->data(), indices->size()) == LIQ_OK;
  }
  if (ok) {
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count; ++i) {
      colors->push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
  }
  if (result != nullptr) liq_result_destroy(result);
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attr);
  return ok;
}

// The frame's image: exact colours, pixels equal to what is shown transparent; more than 255
// colours are quantised instead (no transparency then). False when giflib fails.
bool encode(GifFrame& f) {
  const int w = f.box.width(), h = f.box.height();
  std::vector<GifPixelType> indices(static_cast<std::size_t>(w) * h, 0);
  ExactPalette palette;
  bool exact = true;
  bool any_transparent = false;
  platform::ColorValue last_colour = 0xFFFFFFFFu;  // no colour value has a high byte
  int last_index = -1;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const platform::ColorValue c = f.now[i];
    if (!f.whole && c == f.before[i]) {
      indices[i] = kTransparent;
      any_transparent = true;
      continue;
    }
    // Runs of one colour are the rule: the table is asked only when the colour changes.
    if (c != last_colour) {
      last_index = palette.IndexOf(c);
      last_colour = c;
    }
    if (last_index < 0) {
      exact = false;
      break;
    }
    indices[i] = static_cast<GifPixelType>(last_index);
  }
  std::vector<GifColorType> colors;
  f.transparent = NO_TRANSPARENT_COLOR;
  if (exact) {
    for (platform::ColorValue c : palette.Colors()) {
      colors.push_back({static_cast<GifByteType>(platform::red_of(c)), static_cast<GifByteType>(platform::green_of(c)),
                        static_cast<GifByteType>(platform::blue_of(c))});
    }
    if (any_transparent) {
      // The index after the colours; the scan marked transparent pixels with a placeholder.
      const auto transparent = static_cast<GifPixelType>(colors.size());
      for (GifPixelType& i : indices) {
        if (i == kTransparent) i = transparent;
      }
      f.transparent = transparent;
      colors.push_back(GifColorType{0, 0, 0});
    }
  } else if (!quantise(f, &indices, &colors)) {
    return false;
  }
  // Palettes are powers of two, at least 2 entries.
  int size = 2;
  while (size < static_cast<int>(colors.size())) size *= 2;
  colors.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  // A giflib stream of the frame's own, whose screen holds any box; what it writes before the
  // image (the header and the screen) and after it (the trailer) is dropped.
  int gif_error = 0;
  GifFileType* gif = EGifOpen(nullptr, to_image, &gif_error);
  if (gif == nullptr) return false;
  bool ok = EGifPutScreenDesc(gif, 65535, 65535, 8, 0, nullptr) != GIF_ERROR;
  ColorMapObject* map = ok ? GifMakeMapObject(size, colors.data()) : nullptr;
  gif->UserData = &f.image;
  ok = map != nullptr && EGifPutImageDesc(gif, f.box.left, f.box.top, w, h, false, map) != GIF_ERROR;
  GifFreeMapObject(map);
  for (int y = 0; ok && y < h; ++y) {
    ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * w, w) != GIF_ERROR;
  }
  gif->UserData = nullptr;
  return EGifCloseFile(gif, &gif_error) != GIF_ERROR && ok;
}

class GifWriter final : public FrameWriter {
 public:
  ~GifWriter() override {
    pool_.reset();  // its jobs use the frames
    CloseFile();
  }

  bool Open(const std::string& path, const RecordSettings& settings, std::string* error) override {
    path_ = path;
    fps_ = settings.fps;
    const int width = settings.width, height = settings.height;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return Fail(error);
    int gif_error = 0;
    gif_ = EGifOpen(this, &GifWriter::Output, &gif_error);
    if (gif_ == nullptr) return Fail(error);
    shown_ = platform::Surface(width, height);
    EGifSetGifVersion(gif_, true);
    // No global palette: each frame brings its own exact one.
    if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) return Fail(error);
    // Loop for ever.
    static const unsigned char kLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
      return Fail(error);
    }
    pool_ = std::make_unique<WorkerPool>(WorkerPool::ThreadsBeside(), kQueuedBatches);
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect& changed, std::int64_t tick,
                 std::string* error) override {
    const platform::PixelRect within = platform::intersect_rects(changed, shown_.bounds());
    platform::PixelRect box = within.empty() ? within : difference_box(picture, shown_, within);
    const bool whole = !first_added_;
    if (whole) box = shown_.bounds();    // the first frame covers the whole screen
    if (box.empty()) box = {0, 0, 1, 1};  // nothing changed: one transparent pixel
    first_added_ = true;
    auto frame = std::make_shared<GifFrame>();
    frame->box = box;
    frame->whole = whole;
    frame->tick = tick;
    copy_box(picture, box, &frame->now);
    if (!whole) copy_box(shown_, box, &frame->before);
    // What the GIF shows from this frame on.
    platform::copy_surface_area(shown_, box.left, box.top, box.width(), box.height(), picture, box.left, box.top,
                                shown_.bounds());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      frames_.push_back(frame);
    }
    batch_.push_back(frame);
    if (batch_.size() == kBatchFrames) HandOver();
    // Every frame but the newest has its delay: those encoded are written, and the animation
    // waits for the oldest only when many are in hand.
    return WriteEncoded(frames_.size() > kHeldFrames, nullptr, error);
  }

  bool Finish(std::int64_t end_tick, std::string* error) override {
    HandOver();
    pool_->Stop();
    if (!WriteEncoded(true, &end_tick, error)) return false;
    int gif_error = 0;
    const int closed = EGifCloseFile(gif_, &gif_error);
    gif_ = nullptr;
    if (closed == GIF_ERROR || write_failed_) return Fail(error);
    FILE* file = file_;
    file_ = nullptr;
    if (std::fflush(file) != 0 || std::fclose(file) != 0) {
      *error = write_error(path_, errno);
      return false;
    }
    return true;
  }

  std::int64_t BytesWritten() const override { return bytes_; }

 private:
  static int Output(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    if (self->discard_) return count;
    return self->Put(bytes, static_cast<std::size_t>(count)) ? count : 0;
  }

  static void copy_box(const platform::Surface& from, const platform::PixelRect& box,
                       std::vector<platform::ColorValue>* out) {
    out->resize(static_cast<std::size_t>(box.width()) * box.height());
    for (int y = box.top; y < box.bottom; ++y) {
      const platform::ColorValue* row = from.row(y) + box.left;
      std::copy(row, row + box.width(), out->data() + static_cast<std::size_t>(y - box.top) * box.width());
    }
  }

  bool Put(const void* bytes, std::size_t count) {
    if (write_failed_) return false;
    if (std::fwrite(bytes, 1, count, file_) != count) {
      write_errno_ = errno;
      write_failed_ = true;
      return false;
    }
    bytes_ += static_cast<std::int64_t>(count);
    return true;
  }

  // Hundredths of a second from the start to the tick, rounded: delays made from these add up to
  // the true duration within one hundredth, however many frames there are.
  std::int64_t Centiseconds(std::int64_t tick) const {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(tick) * 100.0 / fps_));
  }

  // The frames of the batch to a thread, which encodes them one after the other: a handful at a
  // time, since waking a thread for each frame would cost the animation about as much as it saves.
  void HandOver() {
    if (batch_.empty()) return;
    pool_->Run([this, batch = std::move(batch_)] {
      std::vector<bool> encoded;
      for (const auto& frame : batch) encoded.push_back(encode(*frame));
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i]->encoded = encoded[i];
        batch[i]->done = true;
      }
      encoded_.notify_all();
    });
    batch_.clear();
  }

  // Writes the oldest frames whose delay is known (every one but the newest, or all of them
  // when end_tick is given) in order, as far as they are encoded; with wait, waits for the
  // oldest to be encoded first.
  bool WriteEncoded(bool wait, const std::int64_t* end_tick, std::string* error) {
    for (;;) {
      std::shared_ptr<GifFrame> frame;
      std::int64_t next_tick = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (frames_.empty() || (end_tick == nullptr && frames_.size() < 2)) return true;
        if (wait) encoded_.wait(lock, [this] { return frames_.front()->done; });
        if (!frames_.front()->done) return true;
        frame = frames_.front();
        next_tick = frames_.size() > 1 ? frames_[1]->tick : std::max(*end_tick, frame->tick + 1);
        frames_.pop_front();
      }
      wait = false;
      if (!frame->encoded || !WriteFrame(*frame, next_tick)) return Fail(error);
    }
  }

  // The frame's control block (its delay now known) and its image.
  bool WriteFrame(const GifFrame& frame, std::int64_t next_tick) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime =
        static_cast<int>(std::clamp<std::int64_t>(Centiseconds(next_tick) - Centiseconds(frame.tick), 0, 65535));
    control.TransparentColor = frame.transparent;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) != GIF_ERROR &&
           Put(frame.image.data(), frame.image.size());
  }

  bool Fail(std::string* error) {
    *error = write_error(path_, write_failed_ ? write_errno_ : (errno != 0 ? errno : EIO));
    return false;
  }

  void CloseFile() {
    if (gif_ != nullptr) {
      int gif_error = 0;
      discard_ = true;  // the trailer of an abandoned file goes nowhere
      EGifCloseFile(gif_, &gif_error);
      gif_ = nullptr;
    }
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

  static constexpr std::size_t kBatchFrames = 8;    // handed to a thread at once
  static constexpr std::size_t kQueuedBatches = 4;  // waiting for a thread
  // In hand, encoded or not, before the animation waits for the oldest: more than a batch, so
  // that the oldest has always been handed over.
  static constexpr std::size_t kHeldFrames = 96;

  std::string path_;
  int fps_ = 60;
  FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  bool discard_ = false;
  platform::Surface shown_{0, 0};  // what the GIF shows after the frames handed over so far
  bool first_added_ = false;
  std::mutex mutex_;  // for frames_ and what the threads set in them
  std::condition_variable encoded_;
  std::deque<std::shared_ptr<GifFrame>> frames_;  // added, not yet written, oldest first
  std::vector<std::shared_ptr<GifFrame>> batch_;  // added, not yet handed over
  bool write_failed_ = false;
  int write_errno_ = 0;
  std::int64_t bytes_ = 0;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace

std::unique_ptr<FrameWriter> make_gif_writer() { return std::make_unique<GifWriter>(); }
