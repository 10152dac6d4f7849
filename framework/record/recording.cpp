// The recording service: a frame observer that keeps each view's picture from the copied
// rectangles, hands it to the view's writer after each animation frame, and finishes every file
// at the end (or removes them all when one cannot be written).
#include "framework/record/recording.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/frame_observers.h"
#include "framework/core/view.h"
#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_formats_internal.h"
#include "framework/record/record_target_internal.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/exit_steps.h"
#include "framework/shell/print.h"

namespace {

void say(const std::string& text);

// "812 bytes", "45 KB", "2.7 MB", "1.25 GB" (powers of 1000, as file managers show them).
std::string size_text(std::int64_t bytes) {
  char text[32];
  const double b = static_cast<double>(bytes);
  if (bytes < 1000) {
    std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
  } else if (bytes < 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.0f KB", b / 1e3);
  } else if (bytes < 1000LL * 1000 * 1000) {
    std::snprintf(text, sizeof text, "%.1f MB", b / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f GB", b / 1e9);
  }
  return text;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// One view's recording.
struct ViewRecording {
  View* view = nullptr;
  std::unique_ptr<RecordTarget> target;  // both null until the view's first animation frame
  std::unique_ptr<FrameWriter> writer;
  std::string name;                  // the file's name as the summary gives it
  std::int64_t frames = 0;           // written so far
  platform::Surface picture{0, 0};   // what the view shows, at the size of its first frame
  platform::PixelRect changed{};     // where the picture changed since the last frame written
  int picture_width = 0, picture_height = 0;  // the size of the last copy seen
  int last_frame = 0;
  std::int64_t tick = -1;            // of the last frame written; -1 before the first
  platform::Surface enlarged{0, 0};  // the picture with each pixel as scale x scale, when scale > 1
  std::vector<std::string> finished;  // the summaries of the view's files ended by a resize
  std::string grown;                  // the line about the last such end, until the next file
};

// The picture's rectangle into the enlarged one, each pixel as a block of k x k.
void enlarge(const platform::Surface& picture, const platform::PixelRect& area, int k, platform::Surface* out) {
  const platform::PixelRect r = platform::intersect_rects(area, picture.bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    const platform::ColorValue* from = picture.row(y);
    platform::ColorValue* first = out->row(y * k);
    for (int x = r.left; x < r.right; ++x) std::fill_n(first + x * k, k, from[x]);
    for (int dy = 1; dy < k; ++dy) {
      std::copy(first + r.left * k, first + r.right * k, out->row(y * k + dy) + r.left * k);
    }
  }
}

class Recording final : public FrameObserver {
 public:
  Recording(const RecordingRequest& request, const RecordFormat& format)
      : path_(request.path),
        format_(format),
        fps_(request.fps > 0 ? request.fps : format.default_fps),
        scale_(request.scale),
        quality_(request.crisp ? RecordQuality::Crisp : RecordQuality::Web),
        progress_(request.progress && isatty(2) == 1) {}

  bool PrepareFirst(std::string* error) {
    prepared_ = std::make_unique<RecordTarget>(path_, format_.IsFolder());
    files_ = 1;
    return prepared_->Prepare(error, [](const std::string& name) { say("waiting for a reader of " + name); });
  }

  void FramePresented(View& view, std::span<const platform::PixelRect> copied,
                      const platform::Surface& pixels) override {
    if (failed_) return;
    ViewRecording* r = RecordingOf(view, pixels);
    if (r == nullptr) return;
    if (pixels.width() != r->picture_width || pixels.height() != r->picture_height) {
      Resized(*r, pixels);
      if (failed_) return;
    }
    for (const platform::PixelRect& each : copied) {
      const platform::PixelRect copy = platform::intersect_rects(each, r->picture.bounds());
      platform::copy_surface_area(r->picture, copy.left, copy.top, copy.width(), copy.height(), pixels, copy.left,
                                  copy.top, r->picture.bounds());
      r->changed = platform::union_rects(r->changed, copy);
    }
    const int frame = view.PresentingFrame();
    if (frame == NOT_A_FRAME) return;
    if (r->writer == nullptr && !AttachFile(*r)) return;
    // Frames that copied nothing showed the picture before for longer; a clock that went back
    // (the program started its count again) still moves the recording on by one frame.
    const std::int64_t step = r->tick < 0 ? 1 : (frame > r->last_frame ? frame - r->last_frame : 1);
    r->tick += step;
    r->last_frame = frame;
    std::string error;
    bool added = false;
    if (scale_ == 1) {
      added = r->writer->AddFrame(r->picture, r->changed, r->tick, &error);
    } else {
      enlarge(r->picture, r->changed, scale_, &r->enlarged);
      const platform::PixelRect big{r->changed.left * scale_, r->changed.top * scale_, r->changed.right * scale_,
                                    r->changed.bottom * scale_};
      added = r->writer->AddFrame(r->enlarged, big, r->tick, &error);
    }
    if (!added) {
      AbortAll(error);
      return;
    }
    r->changed = {};
    ++r->frames;
    ++frames_;
    ShowProgress(false);
  }

  // The exit step (also on a termination signal): finishes every file, puts it in place and says
  // what was written; on a failure, removes them all.
  int Finish(int code) {
    if (failed_) return code;
    for (auto& r : views_) {
      if (r->writer == nullptr) continue;  // it never showed an animation frame: no file
      std::string error;
      if (!r->writer->Finish(r->tick + 1, &error) || !r->target->Commit(&error)) {
        Report(error);
        Abandon();
        failed_ = true;
        return 2;
      }
    }
    ShowProgress(true);
    if (prepared_ != nullptr) {
      // No view ever showed a frame: there is nothing to record, and no file is made.
      prepared_->Abandon();
      prepared_.reset();
      say("recorded nothing to " + path_ + ": no view showed an animation frame");
    }
    for (auto& r : views_) {
      for (const std::string& line : r->finished) say(line);
      if (r->writer != nullptr) say(Summary(*r));
    }
    return code;
  }

  // Removes every unfinished file: for an end that did not pass through the exit steps.
  void Abandon() {
    for (auto& r : views_) {
      // The writer first: its threads may still be writing into the target.
      r->writer.reset();
      if (r->target != nullptr) r->target->Abandon();
    }
    if (prepared_ != nullptr) prepared_->Abandon();
  }

 private:
  // The view's picture, kept from its first copy on.
  ViewRecording* RecordingOf(View& view, const platform::Surface& pixels) {
    for (auto& r : views_) {
      if (r->view == &view) return r.get();
    }
    auto r = std::make_unique<ViewRecording>();
    r->view = &view;
    // Started from the whole picture the view holds, which its window shows.
    TakeSize(*r, pixels);
    views_.push_back(std::move(r));
    return views_.back().get();
  }

  // The picture made anew at the size of the view's, and the whole of it taken.
  void TakeSize(ViewRecording& r, const platform::Surface& pixels) const {
    r.picture = platform::Surface(pixels.width(), pixels.height());
    r.picture_width = pixels.width();
    r.picture_height = pixels.height();
    platform::copy_surface_area(r.picture, 0, 0, pixels.width(), pixels.height(), pixels, 0, 0, r.picture.bounds());
    r.changed = r.picture.bounds();
    if (scale_ > 1) r.enlarged = platform::Surface(pixels.width() * scale_, pixels.height() * scale_);
  }

  // A view resized on screen. Before its file is open, and for frames that are files of their own,
  // the recording simply takes the new size. A video or a GIF has one size throughout: a view
  // grown smaller shows in its top left corner with black around it; a view grown past it ends
  // the file there, and the view goes on in a file of its own, at its new size, which one line
  // says. Every picture is kept whole.
  void Resized(ViewRecording& r, const platform::Surface& pixels) {
    if (r.writer == nullptr || format_.any_size) {
      TakeSize(r, pixels);
      return;
    }
    if (pixels.width() <= r.picture.width() && pixels.height() <= r.picture.height()) {
      r.picture.fill(0);
      platform::copy_surface_area(r.picture, 0, 0, pixels.width(), pixels.height(), pixels, 0, 0, r.picture.bounds());
      r.picture_width = pixels.width();
      r.picture_height = pixels.height();
      r.changed = r.picture.bounds();
      return;
    }
    if (!FinishFile(r)) return;
    r.finished.push_back(Summary(r));
    const std::string ended = r.name;
    const std::int64_t frames = r.frames;
    r.target.reset();
    r.writer.reset();
    r.frames = 0;
    r.tick = -1;
    TakeSize(r, pixels);
    // Completed with the next file's name when it is made, at the view's next animation frame.
    r.grown = "the view of " + ended + " grew to " + std::to_string(pixels.width()) + "x" +
              std::to_string(pixels.height()) + " after " + std::to_string(frames) + " frames: " + ended +
              " ends there and the view goes on in ";
  }

  // Ends the view's file and puts it in place; on a failure, says so and ends the recording.
  bool FinishFile(ViewRecording& r) {
    std::string error;
    if (r.writer->Finish(r.tick + 1, &error) && r.target->Commit(&error)) return true;
    AbortAll(error);
    return false;
  }

  // A view's file, made when it shows its first animation frame: files are numbered in that
  // order, and a view that shows none gets none. The first one was made before any window.
  bool AttachFile(ViewRecording& r) {
    std::string error;
    if (prepared_ != nullptr) {
      r.target = std::move(prepared_);
    } else {
      r.target = std::make_unique<RecordTarget>(recording_path_for_view(path_, ++files_), format_.IsFolder());
      if (!r.target->Prepare(&error)) {
        AbortAll(error);
        return false;
      }
    }
    r.name = recording_path_for_view(path_, files_);
    if (!r.grown.empty()) say(r.grown + r.name);
    r.grown.clear();
    r.writer = format_.make_writer();
    RecordSettings settings{r.picture.width() * scale_, r.picture.height() * scale_, fps_, quality_};
    settings.seekable = r.target->Seekable();
    if (!r.writer->Open(r.target->WritePath(), settings, &error)) {
      AbortAll(error);
      return false;
    }
    return true;
  }

  void Report(const std::string& error) {
    if (progress_shown_) std::fputc('\n', stderr);
    progress_shown_ = false;
    say(error);
  }

  // "wrote run.gif: 477 frames, 9.54 s at 50 fps, 45 KB".
  std::string Summary(const ViewRecording& r) const {
    char line[160];
    std::snprintf(line, sizeof line, ": %lld frame%s, %.2f s at %d fps, ", static_cast<long long>(r.frames),
                  r.frames == 1 ? "" : "s", static_cast<double>(r.tick + 1) / fps_, fps_);
    return "wrote " + r.name + line + size_text(r.writer->BytesWritten());
  }

  // A file cannot be written: say so once, remove every file of the recording, and end the
  // program with code 2, as it happens.
  void AbortAll(const std::string& error) {
    failed_ = true;
    Report(error);
    Abandon();
    program_exit(2);
  }

  void ShowProgress(bool last) {
    if (!progress_) return;
    const auto now = std::chrono::steady_clock::now();
    if (frames_ == 1) {
      started_ = now;
      shown_at_ = now;
    }
    if (!last && now - shown_at_ < std::chrono::milliseconds(200)) return;
    shown_at_ = now;
    std::int64_t bytes = 0;
    for (auto& r : views_) {
      if (r->writer != nullptr) bytes += r->writer->BytesWritten();
    }
    const double seconds = std::chrono::duration<double>(now - started_).count();
    std::fprintf(stderr, "\rrecording %s: %lld frames, %.0f frames/s, %.1f MB%s", path_.c_str(),
                 static_cast<long long>(frames_), seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0,
                 static_cast<double>(bytes) / 1e6, last ? "\n" : "   ");
    std::fflush(stderr);
    progress_shown_ = !last;
  }

  std::string path_;
  const RecordFormat& format_;
  int fps_;
  int scale_;
  RecordQuality quality_;
  bool progress_;
  std::unique_ptr<RecordTarget> prepared_;  // the first file, made before any window
  int files_ = 0;                           // files made so far
  std::vector<std::unique_ptr<ViewRecording>> views_;
  bool failed_ = false;
  std::int64_t frames_ = 0;
  bool progress_shown_ = false;
  std::chrono::steady_clock::time_point started_{}, shown_at_{};
};

// One line on standard error with the program's name.
void say(const std::string& text) { program_error_line(text); }

Recording* recording = nullptr;

int finish_recording(int code) { return recording != nullptr ? recording->Finish(code) : code; }

void abandon_at_exit() {
  if (recording != nullptr) recording->Abandon();
}

}  // namespace

std::string recording_path_for_view(const std::string& path, int number) {
  if (number <= 1) return path;
  const std::string suffix = "-" + std::to_string(number);
  if (ends_with(path, "/")) return path.substr(0, path.size() - 1) + suffix + "/";
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

bool start_recording(const RecordingRequest& request, std::string* error) {
  const RecordFormat* format = record_format_of(request.path);
  if (format == nullptr) {
    *error = unknown_record_format_error(request.path);
    return false;
  }
  // Before anything is made or waited for: a video without its encoders is no recording at all.
  if (std::string why; format->available != nullptr && !format->available(&why)) {
    *error = "cannot record to \"" + request.path + "\": " + why;
    return false;
  }
  auto r = std::make_unique<Recording>(request, *format);
  // From here on a signal finishes the recording (and ends a wait for a pipe's reader).
  finish_on_termination_signals();
  if (!r->PrepareFirst(error)) return false;
  recording = r.release();  // lives to the end of the process, as the observers do
  AddFrameObserver(recording);
  add_exit_step(finish_recording);
  // Finished files were renamed already; this removes only what an abrupt end left.
  std::atexit(abandon_at_exit);
  return true;
}
