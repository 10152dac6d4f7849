// The animated GIF writer: each frame is the sub-image around the pixels that changed, with an
// exact palette of its own and the unchanged pixels transparent, drawn over what came before.
// Frames are encoded as they come and written once their delay is known (when the next frame
// arrives), since a frame's delay precedes its image in the file.
#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"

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

class GifWriter final : public FrameWriter {
 public:
  ~GifWriter() override { CloseFile(); }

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
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect& changed, std::int64_t tick,
                 std::string* error) override {
    if (have_pending_ && !WritePending(tick, error)) return false;
    const platform::PixelRect within = platform::intersect_rects(changed, shown_.bounds());
    platform::PixelRect box = within.empty() ? within : difference_box(picture, shown_, within);
    if (!first_written_) box = shown_.bounds();  // the first frame covers the whole screen
    if (box.empty()) box = {0, 0, 1, 1};         // nothing changed: one transparent pixel
    pending_.clear();
    target_ = &pending_;
    const bool encoded = Encode(picture, box, !first_written_);
    target_ = nullptr;
    if (!encoded) return Fail(error);
    first_written_ = true;
    have_pending_ = true;
    pending_tick_ = tick;
    return true;
  }

  bool Finish(std::int64_t end_tick, std::string* error) override {
    if (have_pending_ && !WritePending(std::max(end_tick, pending_tick_ + 1), error)) return false;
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
    if (self->target_ != nullptr) {
      self->target_->insert(self->target_->end(), bytes, bytes + count);
      return count;
    }
    return self->Put(bytes, static_cast<std::size_t>(count)) ? count : 0;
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

  // The pending frame's control block (now that its delay is known) and its image.
  bool WritePending(std::int64_t next_tick, std::string* error) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(std::clamp<std::int64_t>(
        Centiseconds(next_tick) - Centiseconds(pending_tick_), 0, 65535));
    control.TransparentColor = pending_transparent_;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_ERROR ||
        !Put(pending_.data(), pending_.size())) {
      return Fail(error);
    }
    have_pending_ = false;
    return true;
  }

  // Encodes the box of the picture into pending_: exact colours, pixels equal to what is shown
  // transparent; more than 255 colours are quantised instead (no transparency then).
  bool Encode(const platform::Surface& picture, const platform::PixelRect& box, bool whole) {
    const int w = box.width(), h = box.height();
    indices_.assign(static_cast<std::size_t>(w) * h, 0);
    palette_.Clear();
    bool exact = true;
    bool any_transparent = false;
    platform::ColorValue last_colour = 0xFFFFFFFFu;  // no colour value has a high byte
    int last_index = -1;
    for (int y = 0; y < h && exact; ++y) {
      const platform::ColorValue* row = picture.row(box.top + y) + box.left;
      const platform::ColorValue* before = shown_.row(box.top + y) + box.left;
      GifPixelType* out = indices_.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        if (!whole && row[x] == before[x]) {
          out[x] = kTransparent;
          any_transparent = true;
          continue;
        }
        // Runs of one colour are the rule: the table is asked only when the colour changes.
        if (row[x] != last_colour) {
          last_index = palette_.IndexOf(row[x]);
          last_colour = row[x];
        }
        if (last_index < 0) {
          exact = false;
          break;
        }
        out[x] = static_cast<GifPixelType>(last_index);
      }
    }
    std::vector<GifColorType> colors;
    if (exact) {
      for (platform::ColorValue c : palette_.Colors()) {
        colors.push_back({static_cast<GifByteType>(platform::red_of(c)), static_cast<GifByteType>(platform::green_of(c)),
                          static_cast<GifByteType>(platform::blue_of(c))});
      }
      pending_transparent_ = NO_TRANSPARENT_COLOR;
      if (any_transparent) {
        // The index after the colours; the scan marked transparent pixels with a placeholder.
        const auto transparent = static_cast<GifPixelType>(colors.size());
        for (GifPixelType& i : indices_) {
          if (i == kTransparent) i = transparent;
        }
        pending_transparent_ = transparent;
        colors.push_back(GifColorType{0, 0, 0});
      }
    } else {
      if (!Quantise(picture, box, &colors)) return false;
      pending_transparent_ = NO_TRANSPARENT_COLOR;
    }
    // Palettes are powers of two, at least 2 entries.
    int size = 2;
    while (size < static_cast<int>(colors.size())) size *= 2;
    colors.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    if (map == nullptr) return false;
    bool ok = EGifPutImageDesc(gif_, box.left, box.top, w, h, false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    for (int y = 0; ok && y < h; ++y) {
      ok = EGifPutLine(gif_, indices_.data() + static_cast<std::size_t>(y) * w, w) != GIF_ERROR;
    }
    if (!ok) return false;
    // What the GIF shows from now on.
    platform::copy_surface_area(shown_, box.left, box.top, w, h, picture, box.left, box.top, shown_.bounds());
    return true;
  }

  // A frame of more than 255 colours: the box quantised to 256 without dithering, so that flat
  // areas stay flat and the result is the same every time.
  bool Quantise(const platform::Surface& picture, const platform::PixelRect& box, std::vector<GifColorType>* colors) {
    const int w = box.width(), h = box.height();
    std::vector<liq_color> rgba(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const platform::ColorValue* row = picture.row(box.top + y) + box.left;
      for (int x = 0; x < w; ++x) {
        const platform::ColorValue c = row[x];
        rgba[static_cast<std::size_t>(y) * w + x] = {static_cast<unsigned char>(platform::red_of(c)),
                                                     static_cast<unsigned char>(platform::green_of(c)),
                                                     static_cast<unsigned char>(platform::blue_of(c)), 255};
      }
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
      ok = liq_write_remapped_image(result, image, indices_.data(), indices_.size()) == LIQ_OK;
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

  bool Fail(std::string* error) {
    *error = write_error(path_, write_failed_ ? write_errno_ : (errno != 0 ? errno : EIO));
    return false;
  }

  void CloseFile() {
    if (gif_ != nullptr) {
      int gif_error = 0;
      target_ = &pending_;  // the trailer of an abandoned file goes nowhere
      EGifCloseFile(gif_, &gif_error);
      gif_ = nullptr;
    }
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

  // Marks transparent pixels during the scan; colours take at most indices 0 to 254.
  static constexpr GifPixelType kTransparent = 255;

  std::string path_;
  int fps_ = 60;
  FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  platform::Surface shown_{0, 0};  // what the GIF shows after the frames written so far
  ExactPalette palette_;
  std::vector<GifPixelType> indices_;
  std::vector<GifByteType> pending_;     // the encoded image of the frame awaiting its delay
  std::vector<GifByteType>* target_ = nullptr;  // where giflib's output goes; null: the file
  bool have_pending_ = false;
  std::int64_t pending_tick_ = 0;
  int pending_transparent_ = NO_TRANSPARENT_COLOR;
  bool first_written_ = false;
  bool write_failed_ = false;
  int write_errno_ = 0;
  std::int64_t bytes_ = 0;
};

}  // namespace

std::unique_ptr<FrameWriter> make_gif_writer() { return std::make_unique<GifWriter>(); }
