// The PNG frames writer: one PNG file per frame in a folder, 000001.png on, each the whole picture.
// Compressing a frame takes far longer than drawing it, and each file stands alone: frames are
// copied and handed to a few threads that write them side by side, so that the animation waits
// only when they fall behind. Each file's bytes depend on its picture alone, whichever thread
// writes it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"
#include "framework/record/worker_pool_internal.h"
#include "platform/raster/png_io.h"

namespace {

class PngFramesWriter final : public FrameWriter {
 public:
  bool Open(const std::string& path, const RecordSettings&, std::string*) override {
    folder_ = path;
    pool_ = std::make_unique<WorkerPool>(WorkerPool::ThreadsBeside(), kQueuedFrames);
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect&, std::int64_t, std::string* error) override {
    if (Failed(error)) return false;
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", ++frames_);
    pool_->Run([this, file = folder_ + name, copy = picture] { Write(file, copy); });
    return true;
  }

  bool Finish(std::int64_t, std::string* error) override {
    pool_->Stop();
    return !Failed(error);
  }

  std::int64_t BytesWritten() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  void Write(const std::string& file, const platform::Surface& picture) {
    errno = 0;
    const bool written = platform::write_png(file, picture, true);
    const int reason = errno != 0 ? errno : EIO;
    struct stat st {};
    const bool sized = written && stat(file.c_str(), &st) == 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!written && error_.empty()) error_ = write_error(file, reason);
    if (sized) bytes_ += st.st_size;
  }

  // The first write that failed, if any has.
  bool Failed(std::string* error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_.empty()) return false;
    *error = error_;
    return true;
  }

  static constexpr std::size_t kQueuedFrames = 8;
  std::string folder_;
  int frames_ = 0;
  mutable std::mutex mutex_;  // for what the threads tell: error_ and bytes_
  std::string error_;
  std::int64_t bytes_ = 0;
  std::unique_ptr<WorkerPool> pool_;  // last: ended first, while what its jobs use is still there
};

}  // namespace

std::unique_ptr<FrameWriter> make_png_frames_writer() { return std::make_unique<PngFramesWriter>(); }
