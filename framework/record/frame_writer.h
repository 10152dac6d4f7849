// One recording's encoder: it is handed the picture after each animation frame and writes it in
// its format. The recording service keeps the picture; writers only encode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/raster/surface.h"

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  // path: where to write (a file, or a folder for frame files); every picture is width x height.
  virtual bool open(const std::string& path, int width, int height, int fps, std::string* error) = 0;
  // The picture after one animation frame, shown from tick (frames of 1/fps since the first
  // frame, increasing). changed: where it may differ from the previous picture.
  virtual bool add_frame(const platform::Surface& picture, const platform::PixelRect& changed, std::int64_t tick,
                         std::string* error) = 0;
  // The last frame is shown until end_tick. Writes what is left and closes.
  virtual bool finish(std::int64_t end_tick, std::string* error) = 0;
  // Bytes written so far (for the progress line).
  virtual std::int64_t bytes_written() const = 0;
};

enum class RecordFormat { Gif, Mp4, Webm, PngFrames };

std::unique_ptr<FrameWriter> make_gif_writer();
std::unique_ptr<FrameWriter> make_png_frames_writer();
std::unique_ptr<FrameWriter> make_video_writer(RecordFormat format);  // Mp4 or Webm
