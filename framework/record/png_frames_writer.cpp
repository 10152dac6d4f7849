// The PNG frames writer: one PNG file per frame in a folder, 000001.png on, each the whole picture.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"
#include "platform/raster/png_io.h"

namespace {

class PngFramesWriter final : public FrameWriter {
 public:
  bool Open(const std::string& path, const RecordSettings&, std::string*) override {
    folder_ = path;
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect&, std::int64_t, std::string* error) override {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", ++frames_);
    const std::string file = folder_ + name;
    errno = 0;
    if (!platform::write_png(file, picture, true)) {
      *error = write_error(file, errno != 0 ? errno : EIO);
      return false;
    }
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) bytes_ += st.st_size;
    return true;
  }

  bool Finish(std::int64_t, std::string*) override { return true; }
  std::int64_t BytesWritten() const override { return bytes_; }

 private:
  std::string folder_;
  int frames_ = 0;
  std::int64_t bytes_ = 0;
};

}  // namespace

std::unique_ptr<FrameWriter> make_png_frames_writer() { return std::make_unique<PngFramesWriter>(); }
