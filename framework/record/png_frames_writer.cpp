// The PNG frames writer: one PNG file per frame in a folder, 000001.png on, each the whole picture.
// Compressing a frame takes far longer than drawing it, and each file stands alone: frames are
// copied and handed to a few threads that write them side by side, so that the animation waits
// only when they fall behind. Each file's bytes depend on its picture alone, whichever thread
// writes it.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"
#include "platform/raster/png_io.h"

namespace {

class PngFramesWriter final : public FrameWriter {
 public:
  ~PngFramesWriter() override { Stop(); }

  bool Open(const std::string& path, const RecordSettings&, std::string*) override {
    folder_ = path;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Leave the animation a core of its own.
    const unsigned threads = std::clamp(cores - 1, 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect&, std::int64_t, std::string* error) override {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", ++frames_);
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return queue_.size() < kQueuedFrames || !error_.empty(); });
    if (!error_.empty()) {
      *error = error_;
      return false;
    }
    queue_.push_back(Job{folder_ + name, picture});
    work_.notify_one();
    return true;
  }

  bool Finish(std::int64_t, std::string* error) override {
    Stop();
    if (!error_.empty()) {
      *error = error_;
      return false;
    }
    return true;
  }

  std::int64_t BytesWritten() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  struct Job {
    std::string file;
    platform::Surface picture;
  };

  void Work() {
    for (;;) {
      Job job{"", platform::Surface(0, 0)};
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
      }
      errno = 0;
      const bool written = platform::write_png(job.file, job.picture, true);
      const int reason = errno != 0 ? errno : EIO;
      struct stat st {};
      const bool sized = written && stat(job.file.c_str(), &st) == 0;
      std::lock_guard<std::mutex> lock(mutex_);
      if (!written && error_.empty()) {
        error_ = write_error(job.file, reason);
        room_.notify_all();
      }
      if (sized) bytes_ += st.st_size;
    }
  }

  // Lets the threads write what is queued, then ends them.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  static constexpr std::size_t kQueuedFrames = 8;
  std::string folder_;
  int frames_ = 0;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable work_, room_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::string error_;  // the first write that failed
  std::int64_t bytes_ = 0;
};

}  // namespace

std::unique_ptr<FrameWriter> make_png_frames_writer() { return std::make_unique<PngFramesWriter>(); }
