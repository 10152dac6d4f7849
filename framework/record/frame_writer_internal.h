// One recording's encoder: it is handed the picture after each animation frame and writes it in
// its format. The recording service keeps the picture; writers only encode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/raster/surface.h"

// How a video trades size for exactness: Web plays everywhere (4:2:0, lossy); Crisp keeps every
// colour of every pixel (lossless, 4:4:4), for slides and pictures of thin coloured lines.
enum class RecordQuality { Web, Crisp };

struct RecordSettings {
  int width = 0, height = 0;  // of every picture (of the first, for a format of any size)
  int fps = 60;
  RecordQuality quality = RecordQuality::Web;
  bool seekable = true;  // false for a pipe or a device: a writer must not go back in the file
};

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  // path: where to write (a file, or a folder for frame files).
  virtual bool Open(const std::string& path, const RecordSettings& settings, std::string* error) = 0;
  // The picture after one animation frame, shown from tick (frames of 1/fps since the first
  // frame, increasing). changed: where it may differ from the previous picture.
  virtual bool AddFrame(const platform::Surface& picture, const platform::PixelRect& changed, std::int64_t tick,
                        std::string* error) = 0;
  // The last frame is shown until end_tick. Writes what is left and closes.
  virtual bool Finish(std::int64_t end_tick, std::string* error) = 0;
  // Bytes written so far (for the progress and summary lines).
  virtual std::int64_t BytesWritten() const = 0;
};

std::unique_ptr<FrameWriter> make_gif_writer();
std::unique_ptr<FrameWriter> make_png_frames_writer();
std::unique_ptr<FrameWriter> make_mp4_writer();
std::unique_ptr<FrameWriter> make_webm_writer();
