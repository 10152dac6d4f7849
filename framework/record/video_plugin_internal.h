// The boundary between the programs and the video encoders. H.264 and VP9 come from libavcodec
// and libavformat, which bring a hundred shared libraries with them: loaded by every run, they
// were most of a program's start-up. So the video writer lives in a plugin of its own,
// lumeq-video.so, that a program opens only when --record names a video. The plugin and the
// programs are built from the same sources; the interface number below changes whenever what
// crosses the boundary (FrameWriter, RecordSettings, platform::Surface) does, so that a plugin
// of another build is refused rather than called.
#pragma once

#include <string>

#include "framework/record/frame_writer_internal.h"

constexpr int kVideoPluginInterface = 1;
constexpr const char* kVideoPluginFile = "lumeq-video.so";
constexpr const char* kVideoPluginEntry = "lumeq_video_writer";

// The plugin's one entry: a new writer for the container ("mp4" or "webm"), which the caller
// owns and deletes; null when interface or the sizes differ from the plugin's own or the
// container is unknown.
using VideoPluginEntry = FrameWriter* (*)(int interface, std::size_t settings_size, std::size_t surface_size,
                                          const char* container);

// In the programs: whether the plugin can be loaded (it is, the first time), with the one line
// that says why not in *why.
bool video_encoders_available(std::string* why);
