// The video writer: H.264 in MP4 or VP9 in WebM through libavcodec and libavformat. Only the rows
// of the picture that changed are converted to the encoder's YUV (4:2:0, or 4:4:4 for crisp
// videos) by libswscale each time; the frames, stamped with their tick, are encoded and written
// on a thread of their own, so that encoding runs beside the animation instead of after each of
// its frames.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <map>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "framework/record/frame_writer_internal.h"
#include "framework/record/record_target_internal.h"

namespace {

std::string av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Rows and columns converted beyond a changed band on each side, then dropped: a chroma sample of 4:2:0 is
// filtered from the pixels around it, and at a band's edge the filter would see no neighbours.
// With this margin every sample kept is what converting the whole picture gives.
constexpr int kBandMargin = 8;
// Bands start and end on columns of 64 pixels (or the right edge): 256 bytes of the picture, 64
// of a luma row and 32 of a chroma row, as aligned as the rows' starts.
constexpr int kWidthStep = 64;

// What differs between the two video formats.
struct VideoFormat {
  const char* container;  // libavformat's name: the temporary file has no extension to go by
  const char* encoder;    // the encoder wanted, else any for codec
  AVCodecID codec;
  const char* codec_name;  // for the line that says it is missing
};

const VideoFormat kMp4{"mp4", "libx264", AV_CODEC_ID_H264, "H.264"};
const VideoFormat kWebm{"webm", "libvpx-vp9", AV_CODEC_ID_VP9, "VP9"};

class VideoWriter final : public FrameWriter {
 public:
  explicit VideoWriter(const VideoFormat& format) : format_(format) {}
  ~VideoWriter() override {
    StopEncoding();
    Release();
  }

  bool Open(const std::string& path, const RecordSettings& settings, std::string* error) override {
    path_ = path;
    const int width = settings.width, height = settings.height, fps = settings.fps;
    // The libraries' own notes would come between our lines; what fails is said once, by us.
    av_log_set_level(AV_LOG_QUIET);
    const bool mp4 = &format_ == &kMp4;
    int code = avformat_alloc_output_context2(&format_context_, nullptr, format_.container, path.c_str());
    if (code < 0 || format_context_ == nullptr) return Fail(error, "cannot set up the container", code);
    // No random identifier or version text in the container: the same run gives the same bytes.
    format_context_->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* codec = avcodec_find_encoder_by_name(format_.encoder);
    if (codec == nullptr) codec = avcodec_find_encoder(format_.codec);
    if (codec == nullptr) {
      *error = std::string("cannot record ") + format_.codec_name + ": this system's libavcodec has no encoder for it";
      return false;
    }
    codec_context_ = avcodec_alloc_context3(codec);
    if (codec_context_ == nullptr) return Fail(error, "out of memory", AVERROR(ENOMEM));
    const bool crisp = settings.quality == RecordQuality::Crisp;
    pixel_format_ = crisp ? AV_PIX_FMT_YUV444P : AV_PIX_FMT_YUV420P;
    // 4:2:0 needs even sides: the extra column or row is black.
    width_ = crisp ? width : width + (width & 1);
    height_ = crisp ? height : height + (height & 1);
    codec_context_->width = width_;
    codec_context_->height = height_;
    codec_context_->pix_fmt = pixel_format_;
    codec_context_->time_base = AVRational{1, fps};
    codec_context_->framerate = AVRational{fps, 1};
    codec_context_->gop_size = fps * 10;
    codec_context_->max_b_frames = 0;  // packets in frame order, so each keeps its frame's tick
    codec_context_->color_range = AVCOL_RANGE_MPEG;
    codec_context_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_context_->color_primaries = AVCOL_PRI_SMPTE170M;
    codec_context_->color_trc = AVCOL_TRC_SMPTE170M;
    if (format_context_->oformat->flags & AVFMT_GLOBALHEADER) codec_context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (mp4) {
      // The fastest settings: recording must keep well ahead of the animation, and pictures of few
      // colours that change a little at a time lose little by them.
      av_dict_set(&options, "preset", "ultrafast", 0);
      // Two threads beside the animation's own: more only contend with it (measured on a busy
      // machine; the animation is the slower side anyway).
      codec_context_->thread_count = 2;
      av_dict_set(&options, "tune", "animation", 0);
      // Crisp: quantiser 0, lossless (in 4:4:4 the High 4:4:4 profile).
      av_dict_set(&options, crisp ? "qp" : "crf", crisp ? "0" : "20", 0);
    } else {
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      av_dict_set(&options, "row-mt", "1", 0);
      if (crisp) {
        av_dict_set(&options, "lossless", "1", 0);
      } else {
        av_dict_set(&options, "crf", "30", 0);
        av_dict_set(&options, "b", "0", 0);
      }
    }
    code = avcodec_open2(codec_context_, codec, &options);
    av_dict_free(&options);
    if (code < 0) return Fail(error, "cannot start the encoder", code);
    stream_ = avformat_new_stream(format_context_, nullptr);
    if (stream_ == nullptr) return Fail(error, "out of memory", AVERROR(ENOMEM));
    stream_->time_base = codec_context_->time_base;
    code = avcodec_parameters_from_context(stream_->codecpar, codec_context_);
    if (code < 0) return Fail(error, "cannot set up the stream", code);
    code = avio_open(&format_context_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) return Fail(error, nullptr, code);
    AVDictionary* muxer_options = nullptr;
    // The index first, so that the video plays while it downloads: the muxer moves it there at
    // the end, which needs a file it can read back (not a pipe).
    if (mp4 && settings.seekable) av_dict_set(&muxer_options, "movflags", "+faststart", 0);
    code = avformat_write_header(format_context_, &muxer_options);
    av_dict_free(&muxer_options);
    if (code < 0) return Fail(error, nullptr, code);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (frame_ == nullptr || packet_ == nullptr) return Fail(error, "out of memory", AVERROR(ENOMEM));
    frame_->format = pixel_format_;
    frame_->width = width_;
    frame_->height = height_;
    code = av_frame_get_buffer(frame_, 0);
    if (code < 0) return Fail(error, "out of memory", code);
    band_ = av_frame_alloc();
    if (band_ == nullptr) return Fail(error, "out of memory", AVERROR(ENOMEM));
    band_->format = pixel_format_;
    band_->width = width_;
    band_->height = height_;
    code = av_frame_get_buffer(band_, 0);
    if (code < 0) return Fail(error, "out of memory", code);
    if (Scaler(width_) == nullptr) return Fail(error, "cannot set up the colour conversion", AVERROR(EINVAL));
    // The picture as the converter reads it; the padding column and row stay black.
    source_ = platform::Surface(width_, height_);
    return true;
  }

  bool AddFrame(const platform::Surface& picture, const platform::PixelRect& changed, std::int64_t tick,
                 std::string* error) override {
    if (EncoderFailed()) return Report(error);
    // A frame still queued holds the buffer: it is copied before it changes.
    int code = av_frame_make_writable(frame_);
    if (code < 0) return Fail(error, "out of memory", code);
    Convert(picture, first_ ? picture.bounds() : changed);
    first_ = false;
    frame_->pts = tick;
    AVFrame* queued = av_frame_clone(frame_);
    if (queued == nullptr) return Fail(error, "out of memory", AVERROR(ENOMEM));
    if (!encoding_.joinable()) encoding_ = std::thread([this] { EncodeQueue(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // A bounded queue: the animation waits for the encoder rather than filling memory.
    room_.wait(lock, [this] { return queue_.size() < kQueuedFrames || failed_; });
    queue_.push_back(queued);
    work_.notify_one();
    return true;
  }

  bool Finish(std::int64_t, std::string* error) override {
    StopEncoding();
    if (EncoderFailed()) return Report(error);
    int code = avcodec_send_frame(codec_context_, nullptr);
    if (code < 0) return Fail(error, "the encoder refused to finish", code);
    if (!Drain(error)) return false;
    code = av_write_trailer(format_context_);
    if (code < 0) return Fail(error, nullptr, code);
    code = avio_closep(&format_context_->pb);
    if (code < 0) return Fail(error, nullptr, code);
    return true;
  }

  std::int64_t BytesWritten() const override { return bytes_.load(); }

 private:
  // A converter for a band kWidthStep wide (or to the right edge), made once for each width: each
  // pixel on its own in 4:4:4; in 4:2:0 each chroma sample from the pixels around it.
  SwsContext* Scaler(int width) {
    SwsContext*& scaler = scalers_[width];
    if (scaler != nullptr) return scaler;
    scaler = sws_getContext(width, height_, AV_PIX_FMT_BGR0, width, height_, pixel_format_,
                            pixel_format_ == AV_PIX_FMT_YUV444P ? SWS_POINT : SWS_BILINEAR, nullptr, nullptr, nullptr);
    // BT.601 in limited range, as the stream says.
    if (scaler != nullptr) {
      sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_ITU601), 1, sws_getCoefficients(SWS_CS_ITU601), 0,
                               0, 1 << 16, 1 << 16);
    }
    return scaler;
  }

  // The rectangle (widened to even edges), from the picture into the YUV frame: converted with a
  // margin on every side into the band frame, then the rectangle itself copied over. The band's
  // left edge and width are whole steps of kWidthStep pixels, so that the converters are few and
  // every row starts aligned as in the whole picture.
  void Convert(const platform::Surface& picture, const platform::PixelRect& changed) {
    const platform::PixelRect r = platform::intersect_rects(changed, platform::PixelRect{0, 0, width_, height_});
    if (r.empty()) return;
    const platform::PixelRect in_picture = platform::intersect_rects(r, picture.bounds());
    platform::copy_surface_area(source_, in_picture.left, in_picture.top, in_picture.width(), in_picture.height(),
                                picture, in_picture.left, in_picture.top, source_.bounds());
    const int top = r.top & ~1, left = r.left & ~1;
    const int bottom = std::min(height_, r.bottom + (r.bottom & 1));
    const int right = std::min(width_, r.right + (r.right & 1));
    const int from = std::max(0, top - kBandMargin);
    const int to = std::min(height_, bottom + kBandMargin);
    const int first = std::max(0, left - kBandMargin) / kWidthStep * kWidthStep;
    const int last = std::min(width_, (right + kBandMargin + kWidthStep - 1) / kWidthStep * kWidthStep);
    SwsContext* scaler = Scaler(last - first);
    if (scaler == nullptr) return;  // out of memory: the frame keeps what it showed
    const bool halved = pixel_format_ == AV_PIX_FMT_YUV420P;
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(source_.row(from) + first)};
    const int source_stride[1] = {static_cast<int>(source_.width() * sizeof(platform::ColorValue))};
    std::uint8_t* band[3];
    for (int plane = 0; plane < 3; ++plane) band[plane] = band_->data[plane] + (plane > 0 && halved ? first / 2 : first);
    sws_scale(scaler, source, source_stride, 0, to - from, band, band_->linesize);
    for (int plane = 0; plane < 3; ++plane) {
      const int shift = plane > 0 && halved ? 1 : 0;
      const int x0 = left >> shift;
      const int x1 = plane > 0 && halved ? (right + 1) / 2 : right;
      for (int y = top >> shift; y < bottom >> shift; ++y) {
        std::memcpy(frame_->data[plane] + y * frame_->linesize[plane] + x0,
                    band_->data[plane] + (y - (from >> shift)) * band_->linesize[plane] + x0,
                    static_cast<std::size_t>(x1 - x0));
      }
    }
  }

  // The encoding thread: sends queued frames to the encoder and writes its packets until told to
  // stop; a failure stops it and is reported by the next call from the animation.
  void EncodeQueue() {
    for (;;) {
      AVFrame* frame = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
        frame = queue_.front();
        queue_.pop_front();
        room_.notify_one();
      }
      std::string error;
      const int code = avcodec_send_frame(codec_context_, frame);
      av_frame_free(&frame);
      const bool ok = code >= 0 ? Drain(&error) : Fail(&error, "the encoder refused a frame", code);
      if (!ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        failed_ = true;
        error_ = error;
        for (AVFrame* f : queue_) av_frame_free(&f);
        queue_.clear();
        room_.notify_all();
        return;
      }
    }
  }

  // Lets the thread encode what is queued, then ends it.
  void StopEncoding() {
    if (!encoding_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_one();
    encoding_.join();
  }

  bool EncoderFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }
  bool Report(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    *error = error_;
    return false;
  }

  bool Drain(std::string* error) {
    for (;;) {
      int code = avcodec_receive_packet(codec_context_, packet_);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) return Fail(error, "the encoder failed", code);
      packet_->duration = 1;  // the next frame's tick ends it; the last one lasts one frame
      av_packet_rescale_ts(packet_, codec_context_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      code = av_interleaved_write_frame(format_context_, packet_);
      av_packet_unref(packet_);
      if (code < 0) return Fail(error, nullptr, code);
      bytes_.store(avio_tell(format_context_->pb));
    }
  }

  // what: the step that failed; null for a write, which names the file.
  bool Fail(std::string* error, const char* what, int code) {
    if (what == nullptr) {
      *error = "cannot write " + path_ + ": " + av_reason(code);
    } else {
      *error = "cannot record to " + path_ + ": " + what + " (" + av_reason(code) + ")";
    }
    return false;
  }

  void Release() {
    for (auto& [width, scaler] : scalers_) sws_freeContext(scaler);
    scalers_.clear();
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    av_frame_free(&band_);
    avcodec_free_context(&codec_context_);
    if (format_context_ != nullptr) {
      if (format_context_->pb != nullptr) avio_closep(&format_context_->pb);
      avformat_free_context(format_context_);
      format_context_ = nullptr;
    }
  }

  const VideoFormat& format_;
  std::string path_;
  AVFormatContext* format_context_ = nullptr;
  AVCodecContext* codec_context_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;  // the picture in YUV, converted where it changed
  AVFrame* band_ = nullptr;   // rows converted with their margin, before they are kept
  AVPacket* packet_ = nullptr;
  std::map<int, SwsContext*> scalers_;  // by the width of the band they convert
  AVPixelFormat pixel_format_ = AV_PIX_FMT_YUV420P;
  platform::Surface source_{0, 0};  // the picture, padded to the frame's size
  int width_ = 0, height_ = 0;
  bool first_ = true;

  static constexpr std::size_t kQueuedFrames = 16;
  std::thread encoding_;
  std::mutex mutex_;
  std::condition_variable work_, room_;
  std::deque<AVFrame*> queue_;  // frames waiting for the encoder, oldest first
  bool stopping_ = false;
  bool failed_ = false;
  std::string error_;
  std::atomic<std::int64_t> bytes_{0};
};

}  // namespace

std::unique_ptr<FrameWriter> make_mp4_writer() { return std::make_unique<VideoWriter>(kMp4); }
std::unique_ptr<FrameWriter> make_webm_writer() { return std::make_unique<VideoWriter>(kWebm); }
